#include "game/screens/ScreenFlowRoot.h"

namespace game {

engine::Task<> ScreenFlowRoot::RunAsync(engine::CancellationToken token) {
  (void)token;
  Flow()->Finish();
  co_return;
}

}  // namespace game
