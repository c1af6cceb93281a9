/*
 * Restarts the flow at once and completes without waiting for anything.
 */
#include "game/modes/ModeBSessionRoot.h"

namespace game {

engine::Task<> ModeBSessionRoot::RunAsync(engine::CancellationToken token) {
  (void)token;
  Flow()->Restart();
  co_return;
}

}  // namespace game
