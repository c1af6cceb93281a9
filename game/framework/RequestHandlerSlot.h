#pragma once
// RequestHandlerSlot: the one registered handler of a request channel, a component on the channel
// host. A destroyed handler reads as none.

#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "game/framework/IRequestHandler.h"
#include "game/framework/RequestListener.h"
#include "game/framework/TypeNames.h"

namespace game {

class RequestHandlerSlot final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(RequestHandlerSlot)

  // True when a handler is registered (and not destroyed).
  bool HasHandler() const noexcept { return static_cast<bool>(m_handler); }
  // Registers handler, replacing any earlier one; returns the registration.
  template <class TSender, class THandler, class TRequest>
  RequestListener SetHandler(THandler* handler) {
    static_assert(std::is_base_of_v<IRequestHandler<TSender, THandler, TRequest>, THandler>,
                  "THandler must implement IRequestHandler<TSender, THandler, TRequest>");
    static_assert(std::is_base_of_v<engine::Object, THandler>, "a request handler is an engine object");
    // The handler's type is known here; senders may name it without its definition.
    m_invoke = [](engine::Object* object, void* request) {
      auto* typed = dynamic_cast<THandler*>(object);
      if (!typed) return engine::Task<>::CompletedTask();
      return static_cast<IRequestHandler<TSender, THandler, TRequest>*>(typed)->HandleRequestAsync(
          *static_cast<TRequest*>(request));
    };
    return RequestListener(engine::Ref<RequestHandlerSlot>(this), handler);
  }
  // Hands request to the handler and returns the handler's own task; a completed task without a
  // handler. Not a coroutine of the slot: the handler's outcome reaches the sender even when the
  // slot (or the whole host) is destroyed while the work is pending.
  template <class TSender, class THandler, class TRequest>
  engine::Task<> SendAsync(TRequest& request) {
    if (!m_handler || !m_invoke) return engine::Task<>::CompletedTask();
    return m_invoke(m_handler.Get(), &request);
  }
  // Forgets the handler.
  void ClearHandler() noexcept { m_handler = nullptr; }

 private:
  friend class RequestListener;
  engine::Ref<engine::Object> m_handler;
  engine::Task<> (*m_invoke)(engine::Object* handler, void* request) = nullptr;
};

}  // namespace game
