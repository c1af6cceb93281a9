#pragma once
// TweenPanel: a scene panel that offers itself to requests for its type for the lifetime of its game
// object; the start-up sequence acquires it and hands it to every flow state as ITweenPanel. Its
// animations are not built yet.

#include "engine/core/TypeRegistry.h"
#include "game/framework/SceneComponentProvider.h"
#include "game/ui/ITweenPanel.h"

namespace game {

class TweenPanel final : public SceneComponentProvider<TweenPanel>, public ITweenPanel {
 public:
  ENGINE_TYPE_NAME(TweenPanel)

 protected:
  void Awake() override;
};

}  // namespace game
