/*
 * Passes control straight on: its only step is to request the splash state.
 */
#include "game/screens/BootState.h"

#include "game/boot/GameBootstrap.h"
#include "game/screens/SplashScreenState.h"

namespace game {

engine::Task<> BootState::RunAsync(engine::CancellationToken token) {
  (void)token;
  Flow()->ChangeState<SplashScreenState>();
  co_return;
}

}  // namespace game
