#pragma once
// SaveManager: the saved settings and progress, reached through its singleton. Reading and writing
// them (player preferences, the cloud file) is not built yet: for now the data is the defaults.

#include <string_view>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/framework/Singleton.h"
#include "game/services/save/AchievementProgressRecord.h"
#include "game/services/save/SaveData.h"
#include "game/services/save/SettingsData.h"

namespace game {

class SaveManager final : public Singleton<SaveManager> {
 public:
  SaveManager() = default;

  // Loads the settings and progress, completing on a later frame; cancellation fails it.
  engine::Task<> LoadAsync(engine::CancellationToken token);
  // True once LoadAsync has completed.
  bool IsLoaded() const noexcept { return m_loaded; }

  const SettingsData& Settings() const noexcept { return m_settings; }
  const SaveData& Data() const noexcept { return m_data; }

  // The saved language, a GameLanguage value.
  int GetLanguage() const noexcept { return m_settings.Language; }
  void SetLanguage(int language) noexcept { m_settings.Language = language; }
  int GetVolumeLevel1() const noexcept { return m_settings.VolumeLevel1; }
  int GetVolumeLevel2() const noexcept { return m_settings.VolumeLevel2; }
  int GetVolumeLevel3() const noexcept { return m_settings.VolumeLevel3; }
  void SetVolumeLevel1(int level) noexcept { m_settings.VolumeLevel1 = level; }
  void SetVolumeLevel2(int level) noexcept { m_settings.VolumeLevel2 = level; }
  void SetVolumeLevel3(int level) noexcept { m_settings.VolumeLevel3 = level; }

  // The saved record of an achievement; false and no record when none is saved.
  bool TryGetAchievementRecord(std::string_view id, AchievementProgressRecord& record) const;
  // Lineup[position] and true unless it is the no-entry marker; any other position writes the
  // marker and gives false.
  bool TryGetLineupEntry(int position, int& rowIndex) const;
  // Replaces the saved lineup (one object row index per kind).
  void SetLineup(std::vector<int32_t> lineup) { m_data.Lineup = std::move(lineup); }

  // The linear volume of a level: level / 100 above 0, else 0 (no upper clamp).
  static float LevelToVolume(int level) noexcept {
    return level > 0 ? static_cast<float>(level) / 100.0f : 0.0f;
  }

 private:
  SettingsData m_settings;
  SaveData m_data;
  std::vector<AchievementProgressRecord> m_achievements;
  bool m_loaded = false;
};

}  // namespace game
