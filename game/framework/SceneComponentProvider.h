#pragma once
// SceneComponentProvider<T>: the base of a scene component T that answers SceneComponentRequest<T>
// with itself. The component calls OfferToRequests when it starts answering (in its Awake or its
// Start); it answers until its game object is destroyed. A T that overrides OnDestroy calls this one.

#include "engine/core/MonoBehaviour.h"
#include "game/framework/IComponentRequest.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/MessageListener.h"
#include "game/framework/MessageSubscriberList.h"

namespace game {

template <class T>
class SceneComponentProvider : public engine::MonoBehaviour {
 protected:
  // Subscribes this component to the requests for T.
  void OfferToRequests() {
    m_requestListener = MessageChannel<IComponentRequest<T>>::Subscribe(static_cast<T*>(this), &OnRequest);
  }
  void OnDestroy() override { m_requestListener.Dispose(); }

 private:
  static void OnRequest(IComponentRequest<T>* request, T* self) { request->Provide(self); }
  MessageListener m_requestListener;
};

}  // namespace game
