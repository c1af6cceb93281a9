#pragma once
// SessionUiBuilder::BuildAsync wires the in-session user interface of one play session around a
// loaded HUD: it registers the HUD's seven input targets (play, lineup, detail, pause menu, volume
// panel, information view, top-kind popup) in the session's InteractionRegistry with the callbacks
// of each pad direction and button, wires the five pause entries and the three volume rows, loads
// the information view by key and places a clone of it under the HUD, closes every target, makes
// the play target current and, 0.5 s later, starts the registry's per-frame input binding.
//
// The in-session graph: the play target is current while the player plays (throw loop and physics
// running). Action 7 or the HUD's menu button opens the pause menu (throw loop paused, physics
// stepped by script only); its entries resume, open the volume panel, play again (end reason 2),
// open the information view or leave the mode (end reason 3, physics back to automatic); replay
// and leave then finish the in-play sub-flow. Action 12 opens the lineup panel (throw loop held,
// physics running), submitting an entry opens its detail panel. The top-kind popup, opened by the
// HUD, pauses the play and returns to the play target once its animator reaches its end state.
//
// Handlers marked "guarded" do nothing unless the in-play sub-flow runs and the HUD is
// interactive (not during its show or hide). The loaded information view is released when the
// build ends, whether it completes, fails or is cancelled; the clone stays with the HUD.
// The caller keeps the registry alive for the session and clears it when the session ends.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/framework/GameFlow.h"
#include "game/services/input/InputActionSet.h"

namespace game {

class SessionHud;
class InteractionRegistry;
class ThrowPhaseController;
class IPlaySessionControl;

// What the build needs of the in-play sub-flow and the flow context, whatever the context type.
struct SessionUiFlow {
  std::function<bool()> IsRunning;
  std::function<void()> Finish;
};

class SessionUiBuilder {
 public:
  // The context supplies the action set through ActionScope() (an optional ActionMapScope); without
  // one the context's GetActions() is used.
  template <class TContext>
  static engine::Task<> BuildAsync(SessionHud* hud, std::shared_ptr<GameFlow<TContext>> inPlayFlow, TContext* context,
                                   std::shared_ptr<InteractionRegistry> registry, ThrowPhaseController* throwController,
                                   IPlaySessionControl* sessionControl, std::string infoViewKey, engine::CancellationToken token) {
    std::weak_ptr<GameFlow<TContext>> flow = inPlayFlow;
    SessionUiFlow access{[flow] {
                           const auto f = flow.lock();
                           return f && f->IsRunning();
                         },
                         [flow] {
                           if (const auto f = flow.lock()) f->Finish();
                         }};
    const auto& scope = context->ActionScope();
    InputActionSet actions = scope ? scope->Actions() : context->GetActions();
    return BuildWithAsync(hud, std::move(access), std::move(actions), std::move(registry), throwController, sessionControl,
                          std::move(infoViewKey), std::move(token));
  }

  // The same over a flow given by its two operations and the action set itself.
  static engine::Task<> BuildWithAsync(SessionHud* hud, SessionUiFlow inPlayFlow, InputActionSet actions,
                                       std::shared_ptr<InteractionRegistry> registry, ThrowPhaseController* throwController,
                                       IPlaySessionControl* sessionControl, std::string infoViewKey, engine::CancellationToken token);

  // The name of the top-kind animator's layer-0 state at which the popup hands back to the play.
  static constexpr const char* TopKindEndState = "Done";
};

}  // namespace game
