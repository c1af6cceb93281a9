#pragma once
// ScreenFlowRoot: the front-end root, first state of the game root's sub-flow. Its screens are not built yet:
// for now the front end ends at once with result 0, which finishes the game root's sub-flow.

#include "game/flow/FlowTargets.h"

namespace game {

class ScreenFlowRoot final : public FrontEndRootTarget {
 public:
  ScreenFlowRoot() = default;

  // Finishes the sub-flow (front-end result 0).
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
