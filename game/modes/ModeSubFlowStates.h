#pragma once
// The states of the modes' sub-flows after the play session, named in one place: the play session
// changes to these targets and the session roots build their sub-flows from them.
//   ModeAResultTarget / ModeBResultTarget / ModeBAltResultTarget: the result states. Until they
//   are built, a pending state stands in that finishes the mode's sub-flow (back to the front end).

#include "game/flow/RootFlow.h"

namespace game {

// Finishes its flow at once.
class PendingResultState : public RootFlowState {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

class ModeAResultTarget final : public PendingResultState {};
class ModeBResultTarget final : public PendingResultState {};
class ModeBAltResultTarget final : public PendingResultState {};

}  // namespace game
