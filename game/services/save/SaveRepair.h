#pragma once
// SaveRepair: brings loaded values that would break their users into range, logging a warning for
// each repair. Progress: the lineup to exactly 11 entries (missing kinds from the default lineup),
// exactly 8 slots numbered 0 to 7, each with an 11-entry lineup. Settings: volumes to 0..100 on the
// nearest volume step (0, 10, ... 100), ScreenModeIndex outside 0..1 to 0, a screen size that is not
// positive and finite to 1920x1080, Language outside 0..10 to the given default. Row indexes are
// checked by their users.

#include <array>
#include <cstdint>

#include "game/services/save/SaveData.h"
#include "game/services/save/SettingsData.h"

namespace game {

class SaveRepair {
 public:
  // The volume levels a saved volume is rounded to (the volume selectors' steps).
  static constexpr std::array<int32_t, 11> VolumeLevels = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

  // Returns how many repairs were made.
  static int Progress(SaveData& data);
  static int Settings(SettingsData& settings, int32_t defaultLanguage);
  // The volume level nearest to level after clamping to 0..100 (a tie takes the higher level).
  static int32_t NearestVolumeLevel(int32_t level);
};

}  // namespace game
