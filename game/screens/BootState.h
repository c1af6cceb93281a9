#pragma once
// BootState: the first root state. Applying the saved volumes and the screen resolution comes with the front-end issue.

#include "game/boot/RootFlow.h"

namespace game {

class BootState final : public RootFlowState {
 public:
  BootState() = default;

  // Requests the splash state.
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
