/*
 * Ties a selector entry to the save data and the mixer. Setup turns the saved level into a step
 * index and chains the change callbacks; OnChanged later turns the index the entry reports back
 * into a level, stores it and passes it on as a mixer volume. The row number picks the getter,
 * setter and mixer function in three helpers. Those treat any number other than 1 or 2 as row 3,
 * so both entry points run CheckRow before they reach them.
 */
#include "game/ui/SessionVolumeRows.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/audio/VolumeSteps.h"
#include "game/services/save/SaveManager.h"
#include "game/services/save/SaveRepair.h"

namespace game::SessionVolumeRows {

namespace {

void CheckRow(int row) {
  if (row < 1 || row > 3) throw engine::ArgumentOutOfRangeException(fmt::format("Volume row {} is not 1 to 3 (Parameter 'row')", row));
}

int ReadLevel(int row) {
  const SaveManager& save = SaveManager::Instance();
  return row == 1 ? save.GetVolumeLevel1() : row == 2 ? save.GetVolumeLevel2() : save.GetVolumeLevel3();
}

void WriteLevel(int row, int level) {
  SaveManager& save = SaveManager::Instance();
  if (row == 1) save.SetVolumeLevel1(level);
  else if (row == 2) save.SetVolumeLevel2(level);
  else save.SetVolumeLevel3(level);
}

void ApplyVolume(int row, float volume) {
  if (row == 1) SoundApi::SetVolume1(volume);
  else if (row == 2) SoundApi::SetVolume2(volume);
  else SoundApi::SetVolume3(volume);
}

}  // namespace

// A negative result of IndexOf means that the level is no step; the level is then replaced by its
// nearest step and looked up again.
int IndexForLevel(int level) {
  const int index = VolumeSteps::IndexOf(level);
  return index >= 0 ? index : VolumeSteps::IndexOf(SaveRepair::NearestVolumeLevel(level));
}

MenuItemBuilder<SessionHud*> Setup(int row, SessionHud* hud, ValueSelectorMenuItem& entry) {
  CheckRow(row);
  const int index = IndexForLevel(ReadLevel(row));
  MenuItemBuilder<SessionHud*> builder = MenuItemBuilder<SessionHud*>::BeginSelector(entry, hud, index);
  // The entry runs its change callbacks in list order, so both cues have to be added before
  // OnChanged, which alters the volume.
  builder.OnValueChanged([](SessionHud*, int) { SoundApi::PlaySoundCue(SoundCueNames::Switch, false); });
  if (row == 3) builder.OnValueChanged([](SessionHud*, int) { SoundApi::PlaySecondaryCue(SoundCueNames::VolumeCheck); });
  builder.OnValueChanged([row](SessionHud*, int i) { OnChanged(row, i); });
  return builder;
}

void OnChanged(int row, int index) {
  CheckRow(row);
  if (index < 0 || index >= static_cast<int>(VolumeSteps::Levels.size())) {
    engine::Log::Warning(fmt::format("Volume row {}: index {} is not one of the {} steps; the level is kept", row, index,
                                     VolumeSteps::Levels.size()));
    return;
  }
  WriteLevel(row, VolumeSteps::Levels[static_cast<size_t>(index)]);
  // Reads the level back instead of using the step, so the mixer follows what the save holds after
  // the setter.
  ApplyVolume(row, SaveManager::LevelToVolume(ReadLevel(row)));
  SaveManager::Instance().Save();
}

}  // namespace game::SessionVolumeRows
