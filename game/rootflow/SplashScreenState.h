#pragma once
// SplashScreenState: the second root state. It loads the splash view (an image sequence) under the
// stage anchor (SceneProviderB: the splash view is a canvas of its own, drawn above the fade panel
// that covers the screen until the main menu) and shows each of its images for its open animation
// and 2.5 s of game time, then changes to the game-root state. The view is released on every way
// out; it is never closed by animation.

#include "engine/core/Ref.h"
#include "game/flow/RootFlow.h"
#include "game/framework/IFlowReceiver.h"
#include "game/presentation/SceneProviderB.h"

namespace game {

class SplashScreenState final : public RootFlowState, public IFlowReceiver<SceneProviderB> {
 public:
  static constexpr float ImageSeconds = 2.5f;

  SplashScreenState() = default;
  void Receive(SceneProviderB* anchor) override { m_anchor = anchor; }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

 private:
  engine::Ref<SceneProviderB> m_anchor;
};

}  // namespace game
