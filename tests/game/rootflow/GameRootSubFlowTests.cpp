// The game root's sub-flow over a flow context of its own (no start-up component): the front-end
// root and the two mode session roots, each found by the target type a sibling library names.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/flow/FlowTargets.h"
#include "game/flow/IFlowContext.h"
#include "game/flow/RootFlow.h"
#include "game/modes/ModeASessionRoot.h"
#include "game/modes/ModeBSessionRoot.h"
#include "game/rootflow/GameRootState.h"
#include "game/screens/ScreenFlowRoot.h"

namespace game {
namespace {

// Checks that the sub-flow of the game root state holds three states and that a change request,
// made by target type, finds the state deriving from that type. BareContext supplies what a flow
// context must offer, and its pointer passes from the root flow down to the sub-flow and its
// states. Nothing is run or stepped: each request is judged by the state it returns and by the
// index and status it leaves.
class BareContext final : public IFlowContext {
 public:
  const InputActionSet& GetActions() const override { return m_actions; }
  const std::optional<ActionMapScope>& ActionScope() const override { return m_scope; }
  const std::shared_ptr<FlowSharedData>& SharedData() const override { return m_shared; }
  const std::shared_ptr<ModeAPlayResult>& ModeAResult() const override { return m_modeA; }
  const std::shared_ptr<ModeBPlayResult>& ModeBResult() const override { return m_modeB; }

 private:
  InputActionSet m_actions;
  std::optional<ActionMapScope> m_scope;
  // Present from the start, unlike the two play results, which stay null.
  std::shared_ptr<FlowSharedData> m_shared = std::make_shared<FlowSharedData>();
  std::shared_ptr<ModeAPlayResult> m_modeA;
  std::shared_ptr<ModeBPlayResult> m_modeB;
};

TEST(GameRootSubFlowTest, EachTargetTypeFindsItsStateAndTheRequestMovesTheIndexThere) {
  BareContext context;
  const std::shared_ptr<RootFlow> root = RootFlow::Create(&context, {std::make_shared<GameRootState>()});
  // The sub-flow is there as soon as the root flow is created; no run is needed first.
  RootFlow* sub = root->States()[0]->SubFlow();
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->States().size(), 3u);
  EXPECT_EQ(sub->Context(), &context);
  EXPECT_EQ(sub->States()[1]->Context(), &context);

  struct Case {
    // Lambdas without captures convert to plain function pointers, so each row can fix its target
    // type at compile time.
    RootFlowState* (*request)(RootFlow&);
    int index;
    bool (*isExpected)(const RootFlowState*);
  };
  // The rows ask for 2, 1, 0 in that order, so each request has to move the index away from the
  // row before, and 0 is reached from 1.
  const Case cases[] = {
      {[](RootFlow& f) -> RootFlowState* { return f.ChangeState<ModeBSessionTarget>(); }, 2,
       [](const RootFlowState* s) { return dynamic_cast<const ModeBSessionRoot*>(s) != nullptr; }},
      {[](RootFlow& f) -> RootFlowState* { return f.ChangeState<ModeASessionTarget>(); }, 1,
       [](const RootFlowState* s) { return dynamic_cast<const ModeASessionRoot*>(s) != nullptr; }},
      {[](RootFlow& f) -> RootFlowState* { return f.ChangeState<FrontEndRootTarget>(); }, 0,
       [](const RootFlowState* s) { return dynamic_cast<const ScreenFlowRoot*>(s) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    sub->Interrupt();  // a pending request would keep the first one
    RootFlowState* found = c.request(*sub);
    EXPECT_TRUE(c.isExpected(found));
    EXPECT_EQ(found, sub->States()[static_cast<size_t>(c.index)].get());
    EXPECT_EQ(sub->Index(), c.index);
    EXPECT_EQ(sub->Status(), GameFlowStatus::TransitionRequested);
  }
  root->Dispose();
}

}  // namespace
}  // namespace game
