#pragma once
// ScreenFlowRoot: the front-end root, first state of the game root's sub-flow. Its screens are not
// built yet: its first run gives result 1 (mode A starts), every later run result 0, which finishes
// the game root's sub-flow.
#include "game/flow/FlowTargets.h"

namespace game {

class ScreenFlowRoot final : public FrontEndRootTarget {
 public:
  ScreenFlowRoot() = default;
  engine::Task<> RunAsync(engine::CancellationToken token) override;
  // The result of the last run (-1 before the first).
  static int LastResult() noexcept;
};

}  // namespace game
