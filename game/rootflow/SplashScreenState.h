#pragma once
// SplashScreenState: the second root state. It loads the splash view (an image sequence) under the
// screen anchor and shows each of its images for its open animation and 2.5 s of game time, then
// changes to the game-root state. The view is released on every way out; it is never closed by
// animation.

#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"

namespace game {

class SplashScreenState final : public RootFlowState, public ScreenAnchor {
 public:
  static constexpr float ImageSeconds = 2.5f;

  SplashScreenState() = default;
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

}  // namespace game
