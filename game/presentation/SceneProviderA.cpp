#include "game/presentation/SceneProviderA.h"

#include "game/framework/MessageChannel.h"

namespace game {

void SceneProviderA::Start() {
  m_requestListener = MessageChannel<IComponentRequest<SceneProviderA>>::Subscribe(this, &SceneProviderA::OnRequest);
}

void SceneProviderA::OnDestroy() { m_requestListener.Dispose(); }

void SceneProviderA::OnRequest(IComponentRequest<SceneProviderA>* request, SceneProviderA* self) {
  request->Provide(self);
}

}  // namespace game
