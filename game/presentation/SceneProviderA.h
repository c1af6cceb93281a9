#pragma once
// SceneProviderA: a marker of the game's scene that only offers itself to requests for its own
// type, from its start until its game object is destroyed.

#include "engine/core/TypeRegistry.h"
#include "game/framework/SceneComponentProvider.h"

namespace game {

class SceneProviderA final : public SceneComponentProvider<SceneProviderA> {
 public:
  ENGINE_TYPE_NAME(SceneProviderA)

  void Start() override;
};

}  // namespace game
