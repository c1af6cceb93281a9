#pragma once
// BootState: the first root state. For now it passes straight on to the splash state (applying the saved
// volumes and screen resolution is not built yet).

#include "game/flow/RootFlow.h"

namespace game {

class BootState final : public RootFlowState {
 public:
  BootState() = default;

  // Requests the splash state.
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
