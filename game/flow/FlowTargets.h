#pragma once
// The states of the game root's sub-flow that a state of another library changes to. Screens and
// modes are siblings that never include each other, so each target derives from its target type
// here and the changing state names that type: Flow()->ChangeState<ModeASessionTarget>() requests
// the first state of the flow that is a ModeASessionTarget, which is ModeASessionRoot (the only
// state that is one). The types declare nothing of their own.

#include "game/flow/RootFlow.h"

namespace game {

// ScreenFlowRoot (game/screens): the front-end root.
class FrontEndRootTarget : public RootFlowState {};
// ModeASessionRoot (game/modes): mode A's session root.
class ModeASessionTarget : public RootFlowState {};
// ModeBSessionRoot (game/modes): mode B's session root.
class ModeBSessionTarget : public RootFlowState {};

}  // namespace game
