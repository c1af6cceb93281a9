#include "game/services/ranking/NullRankingService.h"

namespace game {

engine::Task<bool> NullRankingService::InitializeAsync(engine::CancellationToken token) {
  (void)token;
  SetInitialized(true);
  co_return true;
}

}  // namespace game
