#pragma once
// RequestChannel<TSender, THandler, TRequest>: requests from one kind of sender to at most one
// registered handler, whose work the sender awaits. Registering another handler replaces the first;
// disposing any registration of the channel clears whichever handler it holds. A send with no
// handler completes at once and is lost. The slot lives on the hidden channel host, so outside play
// SetHandler returns an inert registration, SendAsync completes at once and HasHandler is false.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "game/framework/MessageChannelHost.h"
#include "game/framework/RequestHandlerSlot.h"
#include "game/framework/RequestListener.h"

namespace game {

template <class TSender, class THandler, class TRequest>
class RequestChannel {
 public:
  RequestChannel() = delete;

  // Registers handler, replacing any earlier one.
  static RequestListener SetHandler(THandler* handler) {
    RequestHandlerSlot* slot = Slot();
    if (!slot) return {};
    return slot->SetHandler<TSender, THandler, TRequest>(handler);
  }
  // Awaits the handler's work on request; completes at once without a handler or host.
  static engine::Task<> SendAsync(TRequest& request) {
    engine::Ref<RequestHandlerSlot> slot = Slot();
    if (!slot) co_return;
    co_await slot->template SendAsync<TSender, THandler, TRequest>(request);
  }
  // True when a handler is registered.
  static bool HasHandler() {
    RequestHandlerSlot* slot = Slot();
    return slot && slot->HasHandler();
  }
  // True when there is no channel host (the application is not playing).
  static bool IsUnavailable() { return MessageChannelHost::Get() == nullptr; }

 private:
  static RequestHandlerSlot* Slot() {
    if (RequestHandlerSlot* slot = s_slot.Get()) return slot;
    engine::GameObject* host = MessageChannelHost::Get();
    if (!host) return nullptr;
    engine::RegisterStaticReset(&RequestChannel::Reset);
    s_slot = host->AddComponent<RequestHandlerSlot>();
    return s_slot.Get();
  }
  static void Reset() { s_slot = nullptr; }

  static inline engine::Ref<RequestHandlerSlot> s_slot;
};

}  // namespace game
