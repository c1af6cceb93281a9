/*
 * Turns leaderboard requests into awaited store calls. Each request issues a store function, then
 * hands its call handle and a converter to AwaitCallResultAsync, which yields a result whose
 * Success flag tells the outcome. Find and refresh share one path and differ only in whether the
 * name map is consulted first. Downloads and uploads take the handle from that path and pass its
 * Value back to the store.
 */
#include "game/services/ranking/SteamLeaderboardClient.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/steamworks/SteamUserStats.h"
#include "game/services/ranking/SteamCallResultAwaiter.h"

namespace game {

namespace sw = engine::steamworks;

engine::Task<LeaderboardHandle> SteamLeaderboardClient::FindLeaderboardAsync(std::string name,
                                                                            engine::CancellationToken token) {
  return GetLeaderboardAsync(std::move(name), false, std::move(token));
}

engine::Task<LeaderboardHandle> SteamLeaderboardClient::RefreshLeaderboardAsync(std::string name,
                                                                               engine::CancellationToken token) {
  return GetLeaderboardAsync(std::move(name), true, std::move(token));
}

engine::Task<LeaderboardHandle> SteamLeaderboardClient::GetLeaderboardAsync(std::string name, bool forceRefresh,
                                                                           engine::CancellationToken token) {
  if (name.empty()) throw engine::ArgumentNullException("name: the leaderboard name '" + name + "' is empty");
  if (!forceRefresh) {
    // The handle is copied out before any suspension, so clearing the cache later cannot affect
    // what the caller holds.
    if (const LeaderboardHandle* cached = Cached(name)) co_return *cached;
  }
  // The name is a by-value parameter kept in the coroutine frame, so it is still valid as the
  // cache key after the wait.
  LeaderboardHandle board = co_await AwaitCallResultAsync<sw::LeaderboardFindResult_t, LeaderboardHandle>(
      *Timeout, sw::SteamAPI_ISteamUserStats_FindLeaderboard(name.c_str()), ToLeaderboardHandle, token);
  if (board.Success) {
    // A refresh may meet an existing entry; a plain insert would keep the old handle with its old
    // EntryCount.
    m_boards.insert_or_assign(name, board);
  } else {
    engine::Log::Warning("SteamLeaderboardClient: no leaderboard named " + name);
  }
  co_return board;
}

// The pointer leads into the map. Adding other names leaves it valid, but ClearCache and Dispose
// destroy what it points to.
const LeaderboardHandle* SteamLeaderboardClient::Cached(const std::string& name) const {
  const auto found = m_boards.find(name);
  return found == m_boards.end() ? nullptr : &found->second;
}

engine::Task<LeaderboardDownloadResult> SteamLeaderboardClient::DownloadEntriesAsync(
    const LeaderboardHandle& board, sw::ELeaderboardDataRequest request, int32_t first, int32_t last,
    engine::CancellationToken token) {
  // Success is not tested here, so callers check the board first.
  return AwaitCallResultAsync<sw::LeaderboardScoresDownloaded_t, LeaderboardDownloadResult>(
      *Timeout, sw::SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(board.Value, request, first, last),
      ToDownloadResult, std::move(token));
}

engine::Task<LeaderboardDownloadResult> SteamLeaderboardClient::DownloadGlobalEntriesAsync(
    const LeaderboardHandle& board, int32_t first, int32_t last, engine::CancellationToken token) {
  return DownloadEntriesAsync(board, sw::k_ELeaderboardDataRequestGlobal, first, last, std::move(token));
}

engine::Task<LeaderboardDownloadResult> SteamLeaderboardClient::DownloadUserEntriesAsync(
    const LeaderboardHandle& board, sw::CSteamID user, engine::CancellationToken token) {
  // The store call is issued before this function returns, while the array still exists.
  const sw::CSteamID users[1] = {user};
  return AwaitCallResultAsync<sw::LeaderboardScoresDownloaded_t, LeaderboardDownloadResult>(
      *Timeout, sw::SteamAPI_ISteamUserStats_DownloadLeaderboardEntriesForUsers(board.Value, users, 1),
      ToDownloadResult, std::move(token));
}

engine::Task<std::shared_ptr<LeaderboardUploadResult>> SteamLeaderboardClient::UploadLeaderboardScoreAsync(
    const LeaderboardHandle& board, int32_t score, std::vector<int32_t> details, engine::CancellationToken token) {
  if (!board.Success) co_return nullptr;
  LeaderboardUploadResult result = co_await AwaitCallResultAsync<sw::LeaderboardScoreUploaded_t, LeaderboardUploadResult>(
      *Timeout,
      sw::SteamAPI_ISteamUserStats_UploadLeaderboardScore(board.Value, sw::k_ELeaderboardUploadScoreMethodForceUpdate,
                                                          score, details.data(), static_cast<int32_t>(details.size())),
      ToUploadResult, token);
  // The pointer keeps two outcomes apart: null means no upload was attempted, while an object with
  // Success false means the upload failed.
  co_return std::make_shared<LeaderboardUploadResult>(result);
}

void SteamLeaderboardClient::Dispose() {
  LeaderboardClientBase::Dispose();
  m_boards.clear();
}

}  // namespace game
