#include "game/modes/ModeBSessionRoot.h"

#include "game/boot/GameBootstrap.h"

namespace game {

engine::Task<> ModeBSessionRoot::RunAsync(engine::CancellationToken token) {
  (void)token;
  Flow()->Restart();
  co_return;
}

}  // namespace game
