#pragma once
// SceneProviderB: a marker of the game's scene that only offers itself to requests for its own
// type, from its start until its game object is destroyed.

#include "engine/core/TypeRegistry.h"
#include "game/framework/SceneComponentProvider.h"

namespace game {

class SceneProviderB final : public SceneComponentProvider<SceneProviderB> {
 public:
  ENGINE_TYPE_NAME(SceneProviderB)

  void Start() override;
};

}  // namespace game
