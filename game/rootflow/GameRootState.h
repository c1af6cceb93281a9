#pragma once
// GameRootState: the third root state: it owns the sub-flow of the front-end root and the two mode session
// roots and runs it to its end.

#include "game/flow/RootFlow.h"

namespace game {

class GameRootState final : public RootFlowState {
 public:
  GameRootState() = default;
  // The sub-flow of ScreenFlowRoot, ModeASessionRoot and ModeBSessionRoot, in this order.
  std::shared_ptr<RootFlow> CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) override;
  // Awaits the sub-flow's run, then requests the quit state.
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
