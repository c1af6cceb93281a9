#pragma once
// NullRankingService: the online service used without a store client; it does nothing.

#include "game/services/ranking/IRankingService.h"
#include "game/services/ranking/RankingServiceBase.h"

namespace game {

class NullRankingService final : public RankingServiceBase, public IRankingService {
 public:
  NullRankingService() = default;
  // Marks the service initialised and completes with true at once.
  engine::Task<bool> InitializeAsync(engine::CancellationToken token) override;
  void Dispose() override {}
};

}  // namespace game
