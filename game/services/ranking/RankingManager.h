#pragma once
// RankingManager: the one object through which the game reads and writes rankings. It joins the
// local ranking, one online service (the store's, or the one that does nothing) and the board
// descriptors (a board's index in `boards` is its local-ranking category), and keeps per board the
// last top entries and own entry of every category for the ranking views. Built once by the
// start-up sequence, initialised once, disposed when the root flow ends. Main thread only; two
// overlapping fetches of one board are not prevented (the cache holds what was written last).
//
// The fetches and the upload never throw: an uninitialised online service gives status 4, a
// cancellation 2, a time-out 3 (logged as a warning with its message), any other error 2; the
// payload is then empty and cache entries written before the error stay. A top fetch first marks
// every online category failed (status 2) in the cache, so an interrupted fetch leaves that behind.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/services/ranking/IRankingBoard.h"
#include "game/services/ranking/IRankingCacheView.h"
#include "game/services/ranking/IRankingManager.h"
#include "game/services/ranking/IRankingService.h"
#include "game/services/ranking/LocalRanking.h"

namespace game {

class RankingManager final : public IRankingManager, public IRankingCacheView {
 public:
  // Keeps the three and gives every board an empty cache in both sets.
  RankingManager(std::unique_ptr<LocalRanking> local, std::unique_ptr<IRankingService> online,
                 std::vector<std::shared_ptr<IRankingBoard>> boards);

  // Initialises the online service, then the local ranking (which loads the saved data); completes
  // with true. An online service that fails with a RankingException stays offline (logged) and the
  // rankings go on locally. A cancellation is thrown on without a log; a RankingException of the
  // local ranking becomes a new RankingException, and any other failure is logged and thrown.
  engine::Task<bool> InitializeAsync(engine::CancellationToken token);
  // Clears both cache sets, then disposes the online service and the local ranking.
  void Dispose();
  // True once Dispose has run.
  bool IsDisposed() const noexcept { return m_disposed; }

  // IRankingManager
  RankingEntry GetLocalBestEntry(const IRankingBoard& board) override;
  RankingEntriesResult GetLocalTopEntries(const IRankingBoard& board) override;
  bool TryAddLocalScore(const IRankingBoard& board, int32_t score, int32_t extra) override;
  engine::Task<RankingEntriesResult> FetchOwnEntriesAsync(const IRankingBoard& board,
                                                          engine::CancellationToken token) override;
  engine::Task<RankingBoardResult> FetchTopEntriesAsync(const IRankingBoard& board,
                                                        engine::CancellationToken token) override;
  engine::Task<RankingStatus> UploadScoreAsync(const IRankingBoard& board, int32_t score, std::vector<int32_t> details,
                                               std::vector<RankingEntry> ownEntries,
                                               engine::CancellationToken token) override;

  // IRankingCacheView
  std::string GetPlayerName() const override;
  RankingCacheSet<RankingEntryResult>& OwnEntryCaches() override { return m_ownEntryCaches; }
  RankingCacheSet<RankingEntriesResult>& TopEntriesCaches() override { return m_topEntriesCaches; }
  bool HasNoFailedCategory(const IRankingBoard& board) override;

  LocalRanking* Local() const noexcept { return m_local.get(); }
  IRankingService* Online() const noexcept { return m_online.get(); }
  const std::vector<std::shared_ptr<IRankingBoard>>& Boards() const noexcept { return m_boards; }
  // The board's position in Boards() by identity; -1 when absent.
  int BoardIndex(const IRankingBoard& board) const noexcept;

 private:
  void RequireLocal() const;
  void RequireOnline() const;
  engine::Task<RankingEntriesResult> FetchOwnCoreAsync(const IRankingBoard& board, engine::CancellationToken token);
  engine::Task<RankingBoardResult> FetchTopCoreAsync(const IRankingBoard& board, engine::CancellationToken token);
  engine::Task<RankingStatus> UploadCoreAsync(const IRankingBoard& board, int32_t score,
                                              const std::vector<int32_t>& details,
                                              const std::vector<RankingEntry>& ownEntries,
                                              engine::CancellationToken token);

  std::unique_ptr<LocalRanking> m_local;
  std::unique_ptr<IRankingService> m_online;
  std::vector<std::shared_ptr<IRankingBoard>> m_boards;
  RankingCacheSet<RankingEntryResult> m_ownEntryCaches;
  RankingCacheSet<RankingEntriesResult> m_topEntriesCaches;
  bool m_disposed = false;
};

}  // namespace game
