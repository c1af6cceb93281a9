#pragma once
// ModeBSessionRoot: mode B's session root in the game root's sub-flow. Its play sub-flow comes with the play-modes issue.

#include "game/boot/RootFlow.h"

namespace game {

class ModeBSessionRoot final : public RootFlowState {
 public:
  ModeBSessionRoot() = default;

  // Returns to the front-end root (the sub-flow's first state).
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
