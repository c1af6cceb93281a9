/*
 * Carries unlocks and progress values to Steam's user stats. Both operations are coroutines that
 * first await the player's stats, then go step by step and leave at the first one that fails.
 * Setting a value changes only Steam's local copy, so a successful set is followed by StoreStats.
 */
#include "game/services/achievements/SteamAchievementBackend.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/steamworks/SteamUserStats.h"
#include "game/services/achievements/AchievementDefinitions.h"
#include "game/services/steam/SteamStatus.h"

namespace game {
namespace {
std::string Line(std::string_view text, std::string_view id) { return fmt::format("{}{}", text, id); }
}  // namespace

namespace sw = engine::steamworks;

// The id is taken by value so that the coroutine owns it across the wait.
engine::Task<> SteamAchievementBackend::UnlockAsync(std::string id) {
  if (!co_await SteamStatus::WaitForStatsAsync()) co_return;
  bool achieved = false;
  if (!sw::SteamAPI_ISteamUserStats_GetAchievement(id.c_str(), &achieved)) {
    engine::Log::Error(Line(UnlockReadFailedText, id));
    co_return;
  }
  // The manager sends completed unlocks again at each start; those already shown end here without
  // another store.
  if (achieved) {
    engine::Log::Info(Line(AlreadyUnlockedText, id));
    co_return;
  }
  if (!sw::SteamAPI_ISteamUserStats_SetAchievement(id.c_str())) {
    engine::Log::Error(Line(UnlockSetFailedText, id));
    co_return;
  }
  if (sw::SteamAPI_ISteamUserStats_StoreStats()) {
    engine::Log::Info(Line(UnlockedText, id));
  } else {
    engine::Log::Error(Line(StoreFailedText, id));
  }
}

engine::Task<> SteamAchievementBackend::ReportProgressAsync(std::string id, int32_t value) {
  if (!co_await SteamStatus::WaitForStatsAsync()) co_return;
  if (!sw::SteamAPI_ISteamUserStats_RequestCurrentStats()) {
    engine::Log::Error(StoreFailedText);
    co_return;
  }
  std::string statName;
  // Progress goes to a stat with its own name, so an id that maps to none writes nothing.
  if (!AchievementDefinitions::TryGetStatName(id, statName)) {
    engine::Log::Warning(Line(NoStatText, id));
    co_return;
  }
  // A failed set ends the report without a line.
  if (!sw::SteamAPI_ISteamUserStats_SetStatInt32(statName.c_str(), value)) co_return;
  if (!sw::SteamAPI_ISteamUserStats_StoreStats()) engine::Log::Error(Line(StoreFailedText, id));
}

}  // namespace game
