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
inline void PlayOnceThenQuit(const std::shared_ptr<RootFlow>& root, bool& played) {
  if (auto* loop = engine::FindObjectOfType<ThrowPhaseController>(); loop && loop->Holder().Current) {
    played = true;
    PlayEndZoneMessage end;
    end.SetValue(engine::Ref<engine::Transform>(loop->GetTransform()));
  }
  EndFrontEnd(root, played ? 3 : 1);
}

}  // namespace game::boottest
