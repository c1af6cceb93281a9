#pragma once
// QuitState: the fourth root state: it ends the application.

#include "game/flow/RootFlow.h"

namespace game {

class QuitState final : public RootFlowState {
 public:
  QuitState() = default;

  // Finishes the root flow, waits one frame and asks the engine to quit.
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
