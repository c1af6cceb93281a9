#pragma once
// ModeASessionRoot: mode A's session root in the game root's sub-flow. Its play sub-flow is not
// built yet: each run plays once, in the play sessions' order (acquire the throw loop; rebuild the
// spawner and wait for it; acquire the scene toggle; begin the loop, not awaited; stage code 4 and a
// playfield reset; unpause), until a collider reaches the play's end zone or the application exits
// (pause, then the awaited end of the loop); then it returns to the front-end root.
#include "game/flow/FlowTargets.h"

namespace game {

class ModeASessionRoot final : public ModeASessionTarget {
 public:
  ModeASessionRoot() = default;
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
