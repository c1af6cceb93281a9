#pragma once
// SteamLeaderboardClient: the only code that talks to the store's leaderboards. It finds boards by
// name (never creates one) and keeps those it found by exact name, downloads entries and uploads
// scores. Every call ends with its converted result (a board not found, an IO failure or a refused
// upload come back inside it), the caller's cancellation, or a TimeoutException after the client's
// 5-second call time-out, one timer shared by all its calls. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/services/ranking/LeaderboardClientBase.h"
#include "game/services/ranking/SteamLeaderboardResults.h"

namespace game {

class SteamLeaderboardClient final : public LeaderboardClientBase {
 public:
  static constexpr int CallTimeoutSeconds = 5;

  SteamLeaderboardClient() : LeaderboardClientBase(CallTimeoutSeconds) {}

  // The cached board when there is one, else asks the store.
  engine::Task<LeaderboardHandle> FindLeaderboardAsync(std::string name, engine::CancellationToken token);
  // Always asks the store; a found board replaces the cached one.
  engine::Task<LeaderboardHandle> RefreshLeaderboardAsync(std::string name, engine::CancellationToken token);
  // ArgumentNullException for an empty name. A board not found is logged as a warning and leaves
  // the cache as it was.
  engine::Task<LeaderboardHandle> GetLeaderboardAsync(std::string name, bool forceRefresh,
                                                      engine::CancellationToken token);
  engine::Task<LeaderboardDownloadResult> DownloadEntriesAsync(const LeaderboardHandle& board,
                                                               engine::steamworks::ELeaderboardDataRequest request,
                                                               int32_t first, int32_t last,
                                                               engine::CancellationToken token);
  // Global ranks first to last, inclusive.
  engine::Task<LeaderboardDownloadResult> DownloadGlobalEntriesAsync(const LeaderboardHandle& board, int32_t first,
                                                                     int32_t last, engine::CancellationToken token);
  // The entry of one user, with its rank on the whole board.
  engine::Task<LeaderboardDownloadResult> DownloadUserEntriesAsync(const LeaderboardHandle& board,
                                                                   engine::steamworks::CSteamID user,
                                                                   engine::CancellationToken token);
  // Replaces the player's score (force update) with the details given; null without a store call
  // for a board that was not found.
  engine::Task<std::shared_ptr<LeaderboardUploadResult>> UploadLeaderboardScoreAsync(
      const LeaderboardHandle& board, int32_t score, std::vector<int32_t> details, engine::CancellationToken token);

  void ClearCache() { m_boards.clear(); }
  // The cached board of a name, or null.
  const LeaderboardHandle* Cached(const std::string& name) const;
  // Releases the call time-out's timer, then empties the cache.
  void Dispose() override;

 private:
  std::map<std::string, LeaderboardHandle> m_boards;
};

}  // namespace game
