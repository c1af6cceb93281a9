#pragma once
// The states of a mode's sub-flow that an earlier state of the result sequence changes to without
// including them: each play session derives from its mode's target, and the continue menu's play
// again entry requests Flow()->ChangeState<ModeAPlaySessionTarget>(), which finds the mode's play
// session (the only state of the sub-flow that is one). The types declare nothing of their own.
//
// The views the result sequence receives by the session roots' broadcasts:
//   ResultView     an AnimatedPanel (the result states)
//   AltResultView  a ModeBAnimatedPanel (mode B's second result state)

#include "game/flow/RootFlow.h"

namespace game {

// ModeAPlaySessionState: mode A's play session.
class ModeAPlaySessionTarget : public RootFlowState {};
// ModeBPlaySessionState: mode B's play session.
class ModeBPlaySessionTarget : public RootFlowState {};

}  // namespace game
