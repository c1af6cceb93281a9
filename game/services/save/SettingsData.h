#pragma once
// SettingsData: the saved settings: language, three volume levels, and the screen mode with one
// resolution per mode. Kept in the player preferences.

#include <array>
#include <cstdint>

#include "engine/core/Reflector.h"
#include "engine/core/Vector2.h"

namespace game {

struct SettingsData {
  int32_t Language = 0;       // a GameLanguage value; the first one until a language is detected or chosen
  int32_t VolumeLevel1 = 50;  // 0..100, volume group 1
  int32_t VolumeLevel2 = 50;  // 0..100, volume group 2
  int32_t VolumeLevel3 = 50;  // 0..100, volume group 3
  int32_t ScreenModeIndex = 0;  // 0 full screen, 1 windowed; the index of its entry in ScreenSizes
  std::array<engine::Vector2, 2> ScreenSizes{engine::Vector2(1920, 1080), engine::Vector2(1920, 1080)};

  void Reflect(engine::Reflector& r) {
    r.Field("Language", Language);
    r.Field("VolumeLevel1", VolumeLevel1);
    r.Field("VolumeLevel2", VolumeLevel2);
    r.Field("VolumeLevel3", VolumeLevel3);
    r.Field("ScreenModeIndex", ScreenModeIndex);
    r.Field("ScreenSizes", ScreenSizes);
  }
};

}  // namespace game
