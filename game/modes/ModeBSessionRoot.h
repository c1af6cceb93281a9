#pragma once
// ModeBSessionRoot: mode B's session root in the game root's sub-flow. Its play sub-flow is not built yet.

#include "game/boot/RootFlow.h"

namespace game {

class ModeBSessionRoot final : public RootFlowState {
 public:
  ModeBSessionRoot() = default;

  // Returns to the front-end root (the sub-flow's first state).
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
