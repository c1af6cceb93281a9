#include "game/services/ranking/SteamLocalRanking.h"

#include "game/services/save/SaveManager.h"

namespace game {

engine::Task<bool> SteamLocalRanking::InitializeAsync(engine::CancellationToken token) {
  co_await SaveManager::Instance().LoadAsync(token);
  SetInitialized(true);
  co_return true;
}

}  // namespace game
