#pragma once
// The store client's value types: handles, ids and the result structures its calls deliver. Every
// result structure names its callback id, which the callback pump reports with it.

#include <cstdint>

namespace engine::steamworks {

// The handle of one asynchronous call; its result arrives later through the callback pump.
using SteamAPICall_t = uint64_t;
// The invalid call handle: a call refused at once (bad arguments, client not initialised).
inline constexpr SteamAPICall_t k_uAPICallInvalid = 0;

// A leaderboard handle (0: none) and the handle of a set of downloaded entries.
using SteamLeaderboard_t = uint64_t;
using SteamLeaderboardEntries_t = uint64_t;
// A 64-bit user id.
using CSteamID = uint64_t;
using AppId_t = uint32_t;
using UGCHandle_t = uint64_t;

// Board sort methods and display types.
enum ELeaderboardSortMethod : int32_t {
  k_ELeaderboardSortMethodNone = 0,
  k_ELeaderboardSortMethodAscending = 1,
  k_ELeaderboardSortMethodDescending = 2,
};

// Which entries a download asks for.
enum ELeaderboardDataRequest : int32_t {
  k_ELeaderboardDataRequestGlobal = 0,            // ranks first to last, inclusive
  k_ELeaderboardDataRequestGlobalAroundUser = 1,  // ranks relative to the player's own
  k_ELeaderboardDataRequestFriends = 2,           // the player alone (the stand-in has no friends)
  k_ELeaderboardDataRequestUsers = 3,             // the entries of given users
};

// How an upload treats a stored score.
enum ELeaderboardUploadScoreMethod : int32_t {
  k_ELeaderboardUploadScoreMethodNone = 0,
  k_ELeaderboardUploadScoreMethodKeepBest = 1,     // the better of the two scores stays
  k_ELeaderboardUploadScoreMethodForceUpdate = 2,  // the uploaded score replaces the stored one
};

// The most score details an entry carries.
inline constexpr int32_t k_cLeaderboardDetailsMax = 64;

// A downloaded entry (read with SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry).
struct LeaderboardEntry_t {
  CSteamID m_steamIDUser = 0;
  int32_t m_nGlobalRank = 0;  // 1-based
  int32_t m_nScore = 0;
  int32_t m_cDetails = 0;
  UGCHandle_t m_hUGC = 0;
};

// Result of SteamAPI_ISteamUserStats_FindLeaderboard.
struct LeaderboardFindResult_t {
  static constexpr int32_t k_iCallback = 1104;
  SteamLeaderboard_t m_hSteamLeaderboard = 0;
  uint8_t m_bLeaderboardFound = 0;
};

// Result of the two entry downloads.
struct LeaderboardScoresDownloaded_t {
  static constexpr int32_t k_iCallback = 1105;
  SteamLeaderboard_t m_hSteamLeaderboard = 0;
  SteamLeaderboardEntries_t m_hSteamLeaderboardEntries = 0;
  int32_t m_cEntryCount = 0;
};

// Result of SteamAPI_ISteamUserStats_UploadLeaderboardScore.
struct LeaderboardScoreUploaded_t {
  static constexpr int32_t k_iCallback = 1106;
  uint8_t m_bSuccess = 0;
  SteamLeaderboard_t m_hSteamLeaderboard = 0;
  int32_t m_nScore = 0;
  uint8_t m_bScoreChanged = 0;
  int32_t m_nGlobalRankNew = 0;
  int32_t m_nGlobalRankPrevious = 0;  // 0 when the player had no entry
};

// The pump's message that an asynchronous call has its result ready.
struct SteamAPICallCompleted_t {
  static constexpr int32_t k_iCallback = 703;
  SteamAPICall_t m_hAsyncCall = 0;
  int32_t m_iCallback = 0;
  uint32_t m_cubParam = 0;
};

// One message of the callback pump.
struct CallbackMsg_t {
  int32_t m_iCallback = 0;
  uint8_t* m_pubParam = nullptr;
  int32_t m_cubParam = 0;
};

// The client's warning hook: severity (0 message, 1 warning) and text.
using SteamAPIWarningMessageHook_t = void (*)(int severity, const char* text);

}  // namespace engine::steamworks
