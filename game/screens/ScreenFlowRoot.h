#pragma once
// ScreenFlowRoot: the front-end root, first state of the game root's sub-flow. It owns the front-end
// sub-flow of fourteen screens. Each run loads the three shared views under the screen anchor (mode
// selection, options, extras menu), hands each to the screens as soon as it has loaded, then hands
// itself on as IFrontEndResultSink, restarts the sub-flow at the main menu and runs it. When a screen
// has finished the front end, the views are released (in reverse order; also on failure or
// cancellation, the loaded ones only) and the result decides: 1 mode A, 2 mode B, 0 or 3 finish the
// game root's sub-flow (the game quits); any other value is an ArgumentOutOfRangeException.
// The result is kept between runs (it is never reset).

#include <cstdint>

#include "game/flow/FlowTargets.h"
#include "game/flow/ScreenAnchor.h"
#include "game/screens/IFrontEndResultSink.h"

namespace game {

class ScreenFlowRoot final : public FrontEndRootTarget, public IFrontEndResultSink, public ScreenAnchor {
 public:
  ScreenFlowRoot() = default;
  std::shared_ptr<RootFlow> CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) override;
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  void SetResult(int32_t result) override { m_result = result; }
  int32_t Result() const noexcept { return m_result; }

 private:
  int32_t m_result = 0;
};

}  // namespace game
