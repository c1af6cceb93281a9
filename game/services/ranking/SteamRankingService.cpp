#include "game/services/ranking/SteamRankingService.h"

namespace game {

engine::Task<bool> SteamRankingService::InitializeAsync(engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  SetInitialized(true);
  co_return true;
}

}  // namespace game
