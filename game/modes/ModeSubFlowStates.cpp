/*
 * Ends a mode's sub-flow as soon as its state runs.
 */
#include "game/modes/ModeSubFlowStates.h"

namespace game {

engine::Task<> PendingResultState::RunAsync(engine::CancellationToken token) {
  (void)token;
  Flow()->Finish();
  co_return;
}

}  // namespace game
