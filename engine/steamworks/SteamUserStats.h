#pragma once
// The player's stats and achievements, and the leaderboards. Achievements and stats that exist are
// those of content/store/app.json; an unknown name gives false, and so does every stats call
// until RequestCurrentStats has succeeded. Set values live in memory until StoreStats writes them
// to stats.json. Leaderboards live in leaderboards.json (seeded from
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

// Finds a board by name (never creates one); result LeaderboardFindResult_t. A name that is empty
// or over 128 bytes gives k_uAPICallInvalid.
SteamAPICall_t SteamAPI_ISteamUserStats_FindLeaderboard(const char* name);
// A found board's name ("" for an unknown handle), entry count and sort method (0 when unknown).
const char* SteamAPI_ISteamUserStats_GetLeaderboardName(SteamLeaderboard_t board);
int32_t SteamAPI_ISteamUserStats_GetLeaderboardEntryCount(SteamLeaderboard_t board);
int32_t SteamAPI_ISteamUserStats_GetLeaderboardSortMethod(SteamLeaderboard_t board);
// Downloads entries; result LeaderboardScoresDownloaded_t. Global: ranks first to last (1-based,
// inclusive); around the user: ranks relative to the player's (none when the player has no entry);
// friends: the player's own entry. An unknown board or request gives k_uAPICallInvalid.
SteamAPICall_t SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(SteamLeaderboard_t board,
                                                                   ELeaderboardDataRequest request, int32_t first,
                                                                   int32_t last);
// Downloads the entries of the given users (1 to 100) that have one, in rank order, each with its
// rank on the whole board; a user without an entry gives none (count 0 for one such user).
SteamAPICall_t SteamAPI_ISteamUserStats_DownloadLeaderboardEntriesForUsers(SteamLeaderboard_t board,
                                                                           const CSteamID* users, int32_t count);
// Reads downloaded entry `index` into entry and up to maxDetails of its details into details;
// false for an unknown download or index.
bool SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int32_t index,
                                                            LeaderboardEntry_t* entry, int32_t* details,
                                                            int32_t maxDetails);
// Uploads the player's score with up to 64 details; result LeaderboardScoreUploaded_t. Method 1 keeps
// the better score, method 2 replaces it. Written to leaderboards.json before the result is queued;
// a write failure gives success 0 and changes nothing. An unknown board, method, or over 64 details
// gives k_uAPICallInvalid.
SteamAPICall_t SteamAPI_ISteamUserStats_UploadLeaderboardScore(SteamLeaderboard_t board,
                                                               ELeaderboardUploadScoreMethod method, int32_t score,
                                                               const int32_t* details, int32_t detailCount);

}  // namespace engine::steamworks
