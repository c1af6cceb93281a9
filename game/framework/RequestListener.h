#pragma once
// RequestListener: the registration returned by RequestChannel::SetHandler. Dispose clears its
// slot's handler, whichever handler the slot holds by then.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

class RequestHandlerSlot;

class RequestListener {
 public:
  // A registration that does nothing (made while not playing).
  RequestListener() = default;
  // Stores host and writes handler into it.
  RequestListener(engine::Ref<RequestHandlerSlot> host, engine::Object* handler);

  // Clears the slot's handler; nothing when the slot is gone.
  void Dispose() const;
  // The slot, or null.
  RequestHandlerSlot* Host() const noexcept { return m_host.Get(); }

 private:
  engine::Ref<RequestHandlerSlot> m_host;
};

}  // namespace game
