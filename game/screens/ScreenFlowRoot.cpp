#include "game/screens/ScreenFlowRoot.h"

#include "engine/core/StaticState.h"

namespace game {
namespace {
struct Runs {
  int count = 0;
  int lastResult = -1;
};
Runs& State() {
  static Runs runs;
  static const bool registered = [] {
    engine::RegisterStaticReset([] { State() = Runs{}; });
    return true;
  }();
  (void)registered;
  return runs;
}
}  // namespace

int ScreenFlowRoot::LastResult() noexcept { return State().lastResult; }

engine::Task<> ScreenFlowRoot::RunAsync(engine::CancellationToken token) {
  (void)token;
  Runs& runs = State();
  runs.lastResult = runs.count++ == 0 ? 1 : 0;
  if (runs.lastResult == 1) {
    Flow()->ChangeState<ModeASessionTarget>();
  } else {
    Flow()->Finish();
  }
  co_return;
}

}  // namespace game
