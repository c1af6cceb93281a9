#pragma once
// SteamAchievementBackend: the back end on the store's user stats. It keeps no state.
//
// UnlockAsync waits for the player's stats (SteamStatus::WaitForStatsAsync), reads the achievement,
// and sets and stores it only when the store shows it not achieved. ReportProgressAsync waits for
// the stats, requests the current stats, and sets the achievement's stat (AchievementDefinitions)
// to the value as it stands, then stores it. Without the stats (no client, or the wait timed out)
// either is dropped without a line of its own; nothing is retried. Every other outcome is one log
// line: the fixed text of its case followed by the achievement id (see the constants).

#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/achievements/IAchievementBackend.h"

namespace game {

class SteamAchievementBackend final : public IAchievementBackend {
 public:
  // Errors.
  static constexpr std::string_view UnlockReadFailedText = "SteamAchievementBackend: could not read the achievement: ";
  static constexpr std::string_view UnlockSetFailedText = "SteamAchievementBackend: could not set the achievement: ";
  // Alone (without an id) when the request for the current stats failed.
  static constexpr std::string_view StoreFailedText = "SteamAchievementBackend: could not store the stats: ";
  // Information.
  static constexpr std::string_view AlreadyUnlockedText = "SteamAchievementBackend: already unlocked: ";
  static constexpr std::string_view UnlockedText = "SteamAchievementBackend: unlocked: ";
  // Warning.
  static constexpr std::string_view NoStatText = "SteamAchievementBackend: no stat for the progress of: ";

  engine::Task<> UnlockAsync(std::string id) override;
  engine::Task<> ReportProgressAsync(std::string id, int32_t value) override;
};

}  // namespace game
