#include "game/presentation/SceneProviderB.h"

#include "game/framework/MessageChannel.h"

namespace game {

void SceneProviderB::Start() {
  m_requestListener = MessageChannel<IComponentRequest<SceneProviderB>>::Subscribe(this, &SceneProviderB::OnRequest);
}

void SceneProviderB::OnDestroy() { m_requestListener.Dispose(); }

void SceneProviderB::OnRequest(IComponentRequest<SceneProviderB>* request, SceneProviderB* self) {
  request->Provide(self);
}

}  // namespace game
