#pragma once
// Plays the front end's part in start-up tests whose input map has no actions: once the front-end
// sub-flow runs, it sets the front-end result and finishes the sub-flow, as the mode selection
// (1, 2) and the quit confirmation (3) do. A play of mode A ends through its end zone.

#include <memory>

#include "engine/core/SceneManager.h"
#include "game/flow/RootFlow.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/modes/ModeSessionRoots.h"
#include "game/modes/ModeStartStates.h"
#include "game/modes/PlaySessionStates.h"
#include "game/screens/ScreenFlowRoot.h"
#include "game/ui/TweenPanel.h"
#include "engine/ui/Image.h"

namespace game::boottest {

// The fade panel object with its image (the boot state covers the screen with it).
inline TweenPanel* AddFadePanel() {
  engine::GameObject* fade = engine::GameObject::Create("Fade");
  auto* image = fade->AddComponent<engine::ui::Image>();
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<TweenPanel>();
  panel->Set(fade->GetTransform(), image, 0.1f);
  return panel;
}

// The front-end root of a root flow (boot, splash, game root, quit), or null.
inline ScreenFlowRoot* FrontEndRoot(const std::shared_ptr<RootFlow>& root) {
  if (!root || root->States().size() < 3) return nullptr;
  RootFlow* game = root->States()[2]->SubFlow();
  return game ? dynamic_cast<ScreenFlowRoot*>(game->States()[0].get()) : nullptr;
}

// Ends the running front end with result; false when it is not running.
inline bool EndFrontEnd(const std::shared_ptr<RootFlow>& root, int result) {
  ScreenFlowRoot* front = FrontEndRoot(root);
  RootFlow* sub = front ? front->SubFlow() : nullptr;
  if (!sub || !sub->IsRunning()) return false;
  front->SetResult(result);
  sub->Finish();
  return true;
}

// One frame's part: the first front end starts mode A, the play ends at its first held object, the
// next front end quits. played says whether the play has started.
// Mode A's start screen starts the play; once the play has ended, the mode is left (as its continue
// menu's leave entry does) from whichever state of the result sequence is current.
inline void PlayOnceThenQuit(const std::shared_ptr<RootFlow>& root, bool& played) {
  RootFlow* game = root && root->States().size() >= 3 ? root->States()[2]->SubFlow() : nullptr;
  auto* modeA = game ? dynamic_cast<ModeASessionRoot*>(game->States()[1].get()) : nullptr;
  RootFlow* modeFlow = modeA ? modeA->SubFlow() : nullptr;
  if (modeFlow && modeFlow->IsRunning()) {
    auto* start = dynamic_cast<ModeAStartState*>(modeFlow->States()[0].get());
    if (!played && start && modeFlow->IsCurrent(start) && start->Sender()) start->Start();
    if (played && !modeFlow->IsCurrent(modeA->PlaySession())) modeFlow->Finish();
  }
  // The end zone counts once the in-play state runs (it listens from then on).
  const bool inPlay = modeA && modeA->PlaySession()->SubFlow() && modeA->PlaySession()->SubFlow()->IsRunning();
  if (auto* loop = engine::FindObjectOfType<ThrowPhaseController>(); !played && inPlay && loop && loop->Holder().Current) {
    played = true;
    PlayEndZoneMessage end;
    end.SetValue(engine::Ref<engine::Transform>(loop->GetTransform()));
  }
  EndFrontEnd(root, played ? 3 : 1);
}

}  // namespace game::boottest
