#pragma once
// ModeBSessionRoot: mode B's session root in the game root's sub-flow. Its play sub-flow is not built yet.

#include "game/flow/FlowTargets.h"

namespace game {

class ModeBSessionRoot final : public ModeBSessionTarget {
 public:
  ModeBSessionRoot() = default;

  // Returns to the front-end root (the sub-flow's first state).
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
