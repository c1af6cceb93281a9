#pragma once
// MainMenuState: the hub of the front end. Each run:
//   1. makes sure the front-end music plays (stop over 1 s, then play; not awaited; kept as it is
//      when it already plays);
//   2. loads the main-menu view (AddressableContentPanel) under the screen anchor, reselects its
//      entry, leases the scene's toggleable object and shows the view's picture for the saved
//      language;
//   3. sets the stage event: 1 when the toggleable object is active, else 2 when mode A's result is
//      0 or below and 1 above;
//   4. fades the covering panel out (skipped when hidden) and makes the panel black;
//   5. hands the saved pending unlock notices whose reward object is enabled to the selection
//      screen (they move to RecentUnlocks, leave the pending list, and the data are saved): the
//      menu then never opens; a pending Id without its achievement or reward row stays pending
//      (a warning);
//   6. otherwise re-applies the saved language, opens the view and runs its five entries:
//        play        Enter cue, the mode selection (the opening movie first while it is unseen)
//        rankings, extras, options, information   Select cue, that screen
//      Input each frame: confirm submits the current entry, the vertical axis moves (Switch cue,
//      wrapping; positive: previous), cancel goes to the quit confirmation (no cue); input action 9's
//      value goes to AxisValue every frame.
//   7. closes the view once the state changed; the view, the lease and the input are released on
//      every way out.

#include <string>
#include <vector>

#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/IFlowReceiver.h"
#include "game/presentation/ActiveStateValue.h"
#include "game/ui/ITweenPanel.h"

namespace game {

class AddressableContentPanel;

class MainMenuState : public RootFlowState, public ScreenAnchor, public IFlowReceiver<ITweenPanel> {
 public:
  MainMenuState() = default;

  void Receive(ITweenPanel* panel) override { m_panel = panel; }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // The value the menu publishes every frame (input action 9).
  static ActiveStateValue& AxisValue();
  // The pending unlock notices that are due: those whose achievement's reward object is enabled.
  static std::vector<std::string> DuePendingIds();

 private:
  static bool BindInput(MainMenuState* self);
  void BindEntries(AddressableContentPanel& view);

  ITweenPanel* m_panel = nullptr;
  AddressableContentPanel* m_view = nullptr;
};

}  // namespace game
