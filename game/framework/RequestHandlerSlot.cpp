/*
 * Writes and clears a slot's handler on behalf of RequestHandlerSlot::SetHandler, which has
 * already stored the matching m_invoke.
 */
#include "game/framework/RequestHandlerSlot.h"

namespace game {

RequestListener::RequestListener(engine::Ref<RequestHandlerSlot> host, engine::Object* handler)
    : m_host(std::move(host)) {
  if (RequestHandlerSlot* slot = m_host.Get()) slot->m_handler = handler;
}

void RequestListener::Dispose() const {
  if (RequestHandlerSlot* slot = m_host.Get()) slot->ClearHandler();
}

}  // namespace game
