#pragma once
// IFlowContext: what every state of the root flow and of the flows below it sees of the game: the
// game's actions, the per-play counters and the two modes' play results. The composition root
// (GameBootstrap) implements it and keeps it alive while its flows run.

#include <memory>
#include <optional>

#include "game/flow/FlowSharedData.h"
#include "game/flow/ModeAPlayResult.h"
#include "game/flow/ModeBPlayResult.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionSet.h"

namespace game {

class IFlowContext {
 public:
  virtual ~IFlowContext();

  // The actions of the game's action map; InvalidOperationException before the map is bound.
  virtual const InputActionSet& GetActions() const = 0;
  // The switch to the game's action map (none before it is bound).
  virtual const std::optional<ActionMapScope>& ActionScope() const = 0;
  // The per-play counters shared by the play states.
  virtual const std::shared_ptr<FlowSharedData>& SharedData() const = 0;
  // Mode A's and mode B's play results.
  virtual const std::shared_ptr<ModeAPlayResult>& ModeAResult() const = 0;
  virtual const std::shared_ptr<ModeBPlayResult>& ModeBResult() const = 0;

 protected:
  IFlowContext() = default;
  IFlowContext(const IFlowContext&) = default;
  IFlowContext& operator=(const IFlowContext&) = default;
};

}  // namespace game
