#pragma once
// SplashScreenState: the second root state. The splash images come with the front-end issue.

#include "game/boot/RootFlow.h"

namespace game {

class SplashScreenState final : public RootFlowState {
 public:
  SplashScreenState() = default;

  // Requests the game-root state.
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
