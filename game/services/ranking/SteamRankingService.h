#pragma once
// SteamRankingService: the online ranking service over the store's leaderboards, used when the
// store client has initialised. Its leaderboard calls are not built yet; for now it only comes
// up.

#include "game/services/ranking/IRankingService.h"
#include "game/services/ranking/RankingServiceBase.h"

namespace game {

class SteamRankingService final : public RankingServiceBase, public IRankingService {
 public:
  SteamRankingService() = default;
  // Marks the service initialised and completes with true; a cancelled token fails it.
  engine::Task<bool> InitializeAsync(engine::CancellationToken token) override;
  void Dispose() override {}
};

}  // namespace game
