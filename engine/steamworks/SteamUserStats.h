#pragma once
// The player's stats and achievements, and the leaderboards. Achievements and stats that exist are
// those of content/store/app.json; an unknown name gives false. Set values live in memory until
// StoreStats writes them to stats.json. Leaderboards live in leaderboards.json (seeded from
// app.json's boards on first use); a board is only ever found, never created. The leaderboard
// calls return a call handle at once (k_uAPICallInvalid for bad arguments or while not initialised)
// whose result comes through the callback pump.

#include <cstdint>

#include "engine/steamworks/SteamTypes.h"

namespace engine::steamworks {

// Asks for the player's current stats; false when refused ("stats-refused") or not initialised.
bool SteamAPI_ISteamUserStats_RequestCurrentStats();
// Whether the achievement is unlocked, into achieved; false for an unknown name or a failure.
bool SteamAPI_ISteamUserStats_GetAchievement(const char* name, bool* achieved);
// Unlocks the achievement (in memory until StoreStats); false for an unknown name or a failure.
bool SteamAPI_ISteamUserStats_SetAchievement(const char* name);
// Sets an integer stat (in memory until StoreStats); false for an unknown stat or a failure.
bool SteamAPI_ISteamUserStats_SetStatInt32(const char* name, int32_t value);
// Reads an integer stat; false for an unknown stat.
bool SteamAPI_ISteamUserStats_GetStatInt32(const char* name, int32_t* value);
// Writes the stats and achievements to stats.json; false on failure.
bool SteamAPI_ISteamUserStats_StoreStats();

}  // namespace engine::steamworks
