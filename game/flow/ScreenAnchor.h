#pragma once
// ScreenAnchor: the scene anchor under which the screens of every flow place their views. It takes
// the start-up sequence's broadcast of SceneProviderA (the anchor of the game's user-interface
// canvas); Transform() is null until then, so a view loads at the scene's root.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/IFlowReceiver.h"
#include "game/presentation/SceneProviderA.h"

namespace game {

class ScreenAnchor : public IFlowReceiver<SceneProviderA> {
 public:
  void Receive(SceneProviderA* anchor) override { m_anchor = anchor; }
  SceneProviderA* Anchor() const noexcept { return m_anchor.Get(); }
  engine::Transform* AnchorTransform() const noexcept {
    SceneProviderA* anchor = m_anchor.Get();
    return anchor ? anchor->GetTransform() : nullptr;
  }

 private:
  engine::Ref<SceneProviderA> m_anchor;
};

}  // namespace game
