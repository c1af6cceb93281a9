#include "game/rootflow/BootState.h"

#include "game/rootflow/SplashScreenState.h"

namespace game {

engine::Task<> BootState::RunAsync(engine::CancellationToken token) {
  (void)token;
  Flow()->ChangeState<SplashScreenState>();
  co_return;
}

}  // namespace game
