#pragma once
// BootState: the first root state. It covers the screen with the fade panel in opaque white, loads
// the six boot cue sheets one after another, applies the three saved volume levels (level / 100, 0
// for a level of 0 or below) and the saved screen mode with its saved size (index 0: a full-screen
// window, 1: a window; any other index counts as 0; the size is truncated to whole pixels), then
// changes to the splash state.

#include "engine/core/Ref.h"
#include "game/flow/RootFlow.h"
#include "game/framework/IFlowReceiver.h"
#include "game/ui/ITweenPanel.h"

namespace game {

class BootState final : public RootFlowState, public IFlowReceiver<ITweenPanel> {
 public:
  BootState() = default;

  void Receive(ITweenPanel* panel) override { m_panel = panel; }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // Applies the saved screen mode and size (as the run's fourth step).
  static void ApplySavedScreen();

 private:
  ITweenPanel* m_panel = nullptr;
};

}  // namespace game
