#include "game/rootflow/SplashScreenState.h"

#include "game/rootflow/GameRootState.h"

namespace game {

engine::Task<> SplashScreenState::RunAsync(engine::CancellationToken token) {
  (void)token;
  Flow()->ChangeState<GameRootState>();
  co_return;
}

}  // namespace game
