#pragma once
// SubscriberEntry: one subscription of a message channel. The handler is a plain function pointer
// and its data a separate state pointer; one shared invoker per (message, state) type pair turns
// the erased pointers back into their types. Subscribing therefore makes no closure.

#include "engine/core/Exceptions.h"

namespace game {

namespace detail {
// A function pointer with its type erased; converted back by the invoker that knows the type.
using ErasedFunction = void (*)();
}  // namespace detail

struct SubscriberEntry {
  using Invoker = void (*)(detail::ErasedFunction handler, void* message, void* state);

  SubscriberEntry() = default;
  SubscriberEntry(detail::ErasedFunction handler, void* state, Invoker invoker) noexcept
      : m_state(state), m_handler(handler), m_invoker(invoker) {}

  // Calls the handler with (message, state); the message may be null (a signal).
  void Invoke(void* message) const { m_invoker(m_handler, message, m_state); }

  friend bool operator==(const SubscriberEntry&, const SubscriberEntry&) = default;

  void* m_state = nullptr;
  detail::ErasedFunction m_handler = nullptr;
  Invoker m_invoker = nullptr;
};

namespace detail {
// The invoker of the pair (TMessage, TState). A missing handler is a null-reference error.
template <class TMessage, class TState>
void InvokeMessageHandler(ErasedFunction handler, void* message, void* state) {
  if (!handler) throw engine::NullReferenceException("A message channel subscriber has no handler.");
  reinterpret_cast<void (*)(TMessage*, TState*)>(handler)(static_cast<TMessage*>(message),
                                                          static_cast<TState*>(state));
}
}  // namespace detail

}  // namespace game
