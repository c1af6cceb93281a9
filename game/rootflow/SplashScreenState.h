#pragma once
// SplashScreenState: the second root state. For now it passes straight on (no splash images yet).

#include "game/flow/RootFlow.h"

namespace game {

class SplashScreenState final : public RootFlowState {
 public:
  SplashScreenState() = default;

  // Requests the game-root state.
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
