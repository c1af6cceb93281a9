#pragma once
// The flow types of the application's root flow and every flow below it: their context is the
// start-up component.

#include "game/framework/GameFlow.h"
#include "game/framework/GameFlowState.h"

namespace game {

class GameBootstrap;

using RootFlow = GameFlow<GameBootstrap>;
using RootFlowState = GameFlowState<GameBootstrap>;

}  // namespace game
