#pragma once
// QuitState: the fourth root state: it finishes the root flow and asks the engine to quit with exit
// code 0, in the same frame.

#include "game/flow/RootFlow.h"

namespace game {

class QuitState final : public RootFlowState {
 public:
  QuitState() = default;
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
