/*
 * Converts raw store call structures into result objects. Each converter folds the IO failure
 * flag, and the structure's own status where one is read, into a single success flag. The
 * constructors use that flag to decide whether to copy the detailed fields.
 */
#include "game/services/ranking/SteamLeaderboardResults.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/steamworks/SteamUserStats.h"

namespace game {

namespace sw = engine::steamworks;

LeaderboardHandle::LeaderboardHandle(sw::SteamLeaderboard_t board, bool found) : SteamCallResultBase(board, found) {
  if (!found) return;
  try {
    const char* name = sw::SteamAPI_ISteamUserStats_GetLeaderboardName(board);
    Name = name ? name : "";
    EntryCount = sw::SteamAPI_ISteamUserStats_GetLeaderboardEntryCount(board);
    SortMethod = sw::SteamAPI_ISteamUserStats_GetLeaderboardSortMethod(board);
  } catch (...) {
    // The base has already set Success to true, so it is lowered here. An exception leaving this
    // constructor would also skip TrySetResult in the awaiter, and the caller would wait until the
    // time-out.
    engine::Log::Exception(std::current_exception());
    Success = false;
  }
}

LeaderboardDownloadResult::LeaderboardDownloadResult(const sw::LeaderboardScoresDownloaded_t& result, bool success)
    : SteamCallResultBase(success) {
  if (!success) return;
  Value = result.m_hSteamLeaderboardEntries;
  // A count of 0 with Success true is a valid answer: nothing matched the request.
  Count = result.m_cEntryCount;
}

LeaderboardUploadResult::LeaderboardUploadResult(const sw::LeaderboardScoreUploaded_t& result, bool success)
    : SteamCallResultBase(result, success) {
  // The base already holds the whole structure in Value, even on failure; only the score and ranks
  // stay 0.
  if (!success) return;
  m_score = result.m_nScore;
  m_previousGlobalRank = result.m_nGlobalRankPrevious;
  m_newGlobalRank = result.m_nGlobalRankNew;
}

LeaderboardHandle ToLeaderboardHandle(const sw::LeaderboardFindResult_t& result, bool ioFailure) {
  return LeaderboardHandle(result.m_hSteamLeaderboard, !ioFailure && result.m_bLeaderboardFound != 0);
}

LeaderboardDownloadResult ToDownloadResult(const sw::LeaderboardScoresDownloaded_t& result, bool ioFailure) {
  return LeaderboardDownloadResult(result, !ioFailure);
}

LeaderboardUploadResult ToUploadResult(const sw::LeaderboardScoreUploaded_t& result, bool ioFailure) {
  return LeaderboardUploadResult(result, !ioFailure && result.m_bSuccess == 1);
}

}  // namespace game
