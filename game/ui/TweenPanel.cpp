#include "game/ui/TweenPanel.h"

#include "game/framework/MessageChannel.h"

namespace game {

void TweenPanel::Awake() {
  m_requestListener = MessageChannel<IComponentRequest<TweenPanel>>::Subscribe(this, &TweenPanel::OnRequest);
}

void TweenPanel::OnDestroy() { m_requestListener.Dispose(); }

void TweenPanel::OnRequest(IComponentRequest<TweenPanel>* request, TweenPanel* self) { request->Provide(self); }

}  // namespace game
