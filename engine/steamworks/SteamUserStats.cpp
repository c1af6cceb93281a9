#include "engine/steamworks/SteamUserStats.h"

#include <fmt/format.h>

#include "engine/steamworks/StoreState.h"

namespace engine::steamworks {

using namespace detail;

bool SteamAPI_ISteamUserStats_RequestCurrentStats() {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized || s.faults.statsRefused) return false;
  s.statsRequested = true;
  return true;
}

bool SteamAPI_ISteamUserStats_GetAchievement(const char* name, bool* achieved) {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized || !s.statsRequested || !name || !achieved || s.faults.achievementGetFail) return false;
  if (!s.achievementNames.count(name)) {
    Warn(fmt::format("no achievement '{}' in the app", name));
    return false;
  }
  const auto it = s.achievements.find(name);
  *achieved = it != s.achievements.end() && it->second;
  return true;
}

bool SteamAPI_ISteamUserStats_SetAchievement(const char* name) {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized || !s.statsRequested || !name || s.faults.achievementSetFail) return false;
  if (!s.achievementNames.count(name)) {
    Warn(fmt::format("no achievement '{}' in the app", name));
    return false;
  }
  s.achievements[name] = true;
  return true;
}

bool SteamAPI_ISteamUserStats_SetStatInt32(const char* name, int32_t value) {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized || !s.statsRequested || !name || s.faults.statSetFail) return false;
  if (!s.statNames.count(name)) {
    Warn(fmt::format("no stat '{}' in the app", name));
    return false;
  }
  s.stats[name] = value;
  return true;
}

bool SteamAPI_ISteamUserStats_GetStatInt32(const char* name, int32_t* value) {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized || !s.statsRequested || !name || !value || !s.statNames.count(name)) return false;
  const auto it = s.stats.find(name);
  *value = it == s.stats.end() ? 0 : it->second;
  return true;
}

bool SteamAPI_ISteamUserStats_StoreStats() {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized || !s.statsRequested || s.faults.statsStoreFail) return false;
  Json achievements = Json::object();
  for (const auto& [name, done] : s.achievements) achievements[name] = done;
  Json stats = Json::object();
  for (const auto& [name, value] : s.stats) stats[name] = value;
  return WriteDataFile("stats.json", Json{{"achievements", std::move(achievements)}, {"stats", std::move(stats)}});
}

}  // namespace engine::steamworks
