#pragma once
// ModeASessionRoot: mode A's session root in the game root's sub-flow. Its play sub-flow is not built yet.

#include "game/flow/FlowTargets.h"

namespace game {

class ModeASessionRoot final : public ModeASessionTarget {
 public:
  ModeASessionRoot() = default;

  // Returns to the front-end root (the sub-flow's first state).
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
