#pragma once
// SceneProviderA: a marker of the game's scene that only offers itself to requests for its own
// type, from its start until its game object is destroyed.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/IComponentRequest.h"
#include "game/framework/MessageListener.h"
#include "game/framework/MessageSubscriberList.h"

namespace game {

class SceneProviderA final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(SceneProviderA)

  void Start() override;

 protected:
  void OnDestroy() override;

 private:
  static void OnRequest(IComponentRequest<SceneProviderA>* request, SceneProviderA* self);
  MessageListener m_requestListener;
};

}  // namespace game
