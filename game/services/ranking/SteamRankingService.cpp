#include "game/services/ranking/SteamRankingService.h"

#include "game/services/steam/SteamStatus.h"

namespace game {

engine::Task<bool> SteamRankingService::InitializeAsync(engine::CancellationToken /*token*/) {
  if (IsInitialized()) co_return false;
  SteamStatus::Setup();
  if (!SteamStatus::IsReady()) co_return false;
  SetInitialized(true);
  co_return true;
}

}  // namespace game
