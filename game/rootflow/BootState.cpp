/*
 * Brings sound and screen into their saved state before anything else is shown. The run works
 * strictly in order: cover the screen, load the sound sheets, set the volumes, set the resolution,
 * and only then request the next state.
 */
#include "game/rootflow/BootState.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/rootflow/SplashScreenState.h"
#include "game/services/save/SaveManager.h"

namespace game {

void BootState::ApplySavedScreen() {
  SaveManager& save = SaveManager::Instance();
  int index = save.GetScreenModeIndex();
  // The index selects an element of the saved sizes below, so a value outside 0 and 1 must be
  // replaced before it is used.
  if (index != 0 && index != 1) {
    engine::Log::Warning("BootState: the saved screen mode " + std::to_string(index) + " is not one of the two; mode 0 applies");
    index = 0;
  }
  const engine::Vector2 size = save.GetScreenSizes()[static_cast<size_t>(index)];
  engine::Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), index == 0);
}

engine::Task<> BootState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  (void)token;
  // The panel arrives by Receive and may be null; the boot then goes on without a cover.
  if (m_panel) {
    m_panel->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    m_panel->ShowImmediate();
  }
  const std::vector<std::string> sheets(std::begin(SoundCueSheets::BootSheets), std::end(SoundCueSheets::BootSheets));
  // Each sheet is awaited before the next one is requested, so the loads never overlap.
  for (const std::string& sheet : sheets) co_await SoundApi::InitializeAsync(std::vector<std::string>(1, sheet));
  SaveManager& save = SaveManager::Instance();
  SoundApi::SetVolume1(SaveManager::LevelToVolume(save.GetVolumeLevel1()));
  SoundApi::SetVolume2(SaveManager::LevelToVolume(save.GetVolumeLevel2()));
  SoundApi::SetVolume3(SaveManager::LevelToVolume(save.GetVolumeLevel3()));
  ApplySavedScreen();
  Flow()->ChangeState<SplashScreenState>();
}

}  // namespace game
