#pragma once
// The steps of a sequence: wait a number of seconds (optionally reporting progress), call a callback
// once, or wait until a predicate holds. Each step keeps a plain function pointer, its state pointer
// and the shared invoker of its state type, inline in the sequence: building sequences allocates nothing.

#include <cstdint>

#include "engine/core/Exceptions.h"
#include "game/framework/SubscriberEntry.h"

namespace game {

enum class SequenceStepKind : int32_t { Wait = 0, Callback = 1, WaitUntil = 2 };

struct WaitStep {
  using Invoker = void (*)(detail::ErasedFunction handler, void* state, float progress);
  WaitStep() = default;
  WaitStep(detail::ErasedFunction handler, void* state, float duration, Invoker invoker) noexcept
      : m_handler(handler), m_state(state), m_invoker(invoker), m_duration(duration) {}

  detail::ErasedFunction m_handler = nullptr;  // progress callback; null for a plain delay
  void* m_state = nullptr;
  Invoker m_invoker = nullptr;
  float m_duration = 0;
};

struct CallbackStep {
  using Invoker = void (*)(detail::ErasedFunction handler, void* state);
  CallbackStep() = default;
  CallbackStep(detail::ErasedFunction handler, void* state, Invoker invoker) noexcept
      : m_handler(handler), m_state(state), m_invoker(invoker) {}

  detail::ErasedFunction m_handler = nullptr;
  void* m_state = nullptr;
  Invoker m_invoker = nullptr;
};

struct WaitUntilStep {
  using Invoker = bool (*)(detail::ErasedFunction handler, void* state);
  WaitUntilStep() = default;
  WaitUntilStep(detail::ErasedFunction handler, void* state, Invoker invoker) noexcept
      : m_handler(handler), m_state(state), m_invoker(invoker) {}

  detail::ErasedFunction m_handler = nullptr;
  void* m_state = nullptr;
  Invoker m_invoker = nullptr;
};

// One step; only the part that m_kind names is filled.
struct SequenceStep {
  SequenceStep() = default;
  explicit SequenceStep(const WaitStep& wait) noexcept : m_kind(SequenceStepKind::Wait), m_wait(wait) {}
  explicit SequenceStep(const CallbackStep& callback) noexcept
      : m_kind(SequenceStepKind::Callback), m_callback(callback) {}
  explicit SequenceStep(const WaitUntilStep& waitUntil) noexcept
      : m_kind(SequenceStepKind::WaitUntil), m_waitUntil(waitUntil) {}

  SequenceStepKind m_kind = SequenceStepKind::Wait;
  WaitStep m_wait;
  CallbackStep m_callback;
  WaitUntilStep m_waitUntil;
};

namespace detail {
[[noreturn]] inline void ThrowMissingStepCallable() {
  throw engine::NullReferenceException("A sequence step has no callable.");
}
template <class TState>
void InvokeWaitProgress(ErasedFunction handler, void* state, float progress) {
  reinterpret_cast<void (*)(TState*, float)>(handler)(static_cast<TState*>(state), progress);
}
template <class TState>
void InvokeCallback(ErasedFunction handler, void* state) {
  if (!handler) ThrowMissingStepCallable();
  reinterpret_cast<void (*)(TState*)>(handler)(static_cast<TState*>(state));
}
template <class TState>
bool InvokePredicate(ErasedFunction handler, void* state) {
  if (!handler) ThrowMissingStepCallable();
  return reinterpret_cast<bool (*)(TState*)>(handler)(static_cast<TState*>(state));
}
}  // namespace detail

}  // namespace game
