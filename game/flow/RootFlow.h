#pragma once
// The flow types of the application's root flow and every flow below it: their context is the
// flow context the composition root implements.

#include "game/flow/IFlowContext.h"
#include "game/framework/GameFlow.h"
#include "game/framework/GameFlowState.h"

namespace game {

using RootFlow = GameFlow<IFlowContext>;
using RootFlowState = GameFlowState<IFlowContext>;

}  // namespace game
