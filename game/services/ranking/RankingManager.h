#pragma once
// RankingManager: joins the local ranking, one online service and the board descriptors (a board's
// index is its local-ranking category). Built once by the start-up sequence, initialised once and
// disposed when the root flow ends.

#include <memory>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/services/ranking/IRankingBoard.h"
#include "game/services/ranking/IRankingManager.h"
#include "game/services/ranking/IRankingService.h"
#include "game/services/ranking/SteamLocalRanking.h"

namespace game {

class RankingManager final : public IRankingManager {
 public:
  // Keeps the three; a board's index in boards is its local-ranking category.
  RankingManager(std::unique_ptr<SteamLocalRanking> local, std::unique_ptr<IRankingService> online,
                 std::vector<std::shared_ptr<IRankingBoard>> boards);

  // Initialises the online service, then the local ranking (which loads the saved data); completes
  // with true. A failure is logged and thrown; a cancellation (a normal early stop) is thrown as
  // cancellation without a log.
  engine::Task<bool> InitializeAsync(engine::CancellationToken token);
  // Disposes the online service and the local ranking.
  void Dispose();
  // True once Dispose has run.
  bool IsDisposed() const noexcept { return m_disposed; }

  SteamLocalRanking* Local() const noexcept { return m_local.get(); }
  IRankingService* Online() const noexcept { return m_online.get(); }
  const std::vector<std::shared_ptr<IRankingBoard>>& Boards() const noexcept { return m_boards; }

 private:
  std::unique_ptr<SteamLocalRanking> m_local;
  std::unique_ptr<IRankingService> m_online;
  std::vector<std::shared_ptr<IRankingBoard>> m_boards;
  bool m_disposed = false;
};

}  // namespace game
