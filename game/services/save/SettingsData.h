#pragma once
// SettingsData: the saved settings (language and the three volume levels). Their storage is not
// built yet.

#include <cstdint>

#include "engine/core/Reflector.h"

namespace game {

struct SettingsData {
  int32_t Language = 1;       // a GameLanguage value; English until the player chooses
  int32_t VolumeLevel1 = 50;  // 0..100, volume group 1
  int32_t VolumeLevel2 = 50;  // 0..100, volume group 2
  int32_t VolumeLevel3 = 50;  // 0..100, volume group 3

  void Reflect(engine::Reflector& r) {
    r.Field("Language", Language);
    r.Field("VolumeLevel1", VolumeLevel1);
    r.Field("VolumeLevel2", VolumeLevel2);
    r.Field("VolumeLevel3", VolumeLevel3);
  }
};

}  // namespace game
