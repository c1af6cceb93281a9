#pragma once
// SteamRankingService: the online ranking service over the store's leaderboards, used when the
// store client has initialised. Its leaderboard calls are not built yet; its initialisation sets
// up the store status (the only place that does), so the player's stats are requested before the
// saved data is loaded.

#include "game/services/ranking/IRankingService.h"
#include "game/services/ranking/RankingServiceBase.h"

namespace game {

class SteamRankingService final : public RankingServiceBase, public IRankingService {
 public:
  SteamRankingService() = default;
  // False when already initialised. Otherwise runs SteamStatus::Setup; when the store is then
  // ready, the service is initialised and completes with true, else it stays uninitialised and
  // completes with false. The token is not used.
  engine::Task<bool> InitializeAsync(engine::CancellationToken token) override;
  void Dispose() override {}
};

}  // namespace game
