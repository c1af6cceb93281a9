/*
 * Runs the main part of the program as a nested flow. The builder makes the child flow from three
 * root states, and the run stays suspended in it until it ends, which leads to the quit state.
 */
#include "game/rootflow/GameRootState.h"

#include <memory>

#include "game/gameplay/StageEventMessage.h"
#include "game/modes/ModeASessionRoot.h"
#include "game/modes/ModeBSessionRoot.h"
#include "game/rootflow/QuitState.h"
#include "game/screens/ScreenFlowRoot.h"

namespace game {

std::shared_ptr<RootFlow> GameRootState::CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) {
  return builder.CreateChildFlow(
      {std::make_shared<ScreenFlowRoot>(), std::make_shared<ModeASessionRoot>(), std::make_shared<ModeBSessionRoot>()});
}

engine::Task<> GameRootState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  StageEventMessage::Instance().SetValue(1);
  // Without a sub-flow there is nothing to await, and the quit state follows at once.
  if (RootFlow* subFlow = SubFlow()) co_await subFlow->RunAsync(token);
  Flow()->ChangeState<QuitState>();
}

}  // namespace game
