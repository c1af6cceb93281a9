/*
 * Hands over to GameRootState at once, with no wait and no look at the token.
 */
#include "game/screens/SplashScreenState.h"

#include "game/boot/GameBootstrap.h"
#include "game/screens/GameRootState.h"

namespace game {

engine::Task<> SplashScreenState::RunAsync(engine::CancellationToken token) {
  (void)token;
  Flow()->ChangeState<GameRootState>();
  co_return;
}

}  // namespace game
