#include "game/modes/ModeASessionRoot.h"

namespace game {

engine::Task<> ModeASessionRoot::RunAsync(engine::CancellationToken token) {
  (void)token;
  Flow()->Restart();
  co_return;
}

}  // namespace game
