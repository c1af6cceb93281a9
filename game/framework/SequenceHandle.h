#pragma once
// SequenceHandle: a game object's hold on one sequence, a plain integer Id (0: none, otherwise the
// runner slot + 1). Handles carry no generation: after Kill the slot is reused, and a kept handle
// then addresses whichever sequence takes it, so owners clear their handle (KillAndClear).
// The appends return the handle so that calls chain:
//   m_sequence = Sequencer::Start(m_sequence, this).AppendDelay(0.5f).AppendCallback(this, &OnShown);
// Appends rewind the sequence to its first step. With no runner (not playing) every operation but
// Kill throws NullReferenceException.

#include <type_traits>

#include "engine/core/Exceptions.h"
#include "game/framework/SequenceRunner.h"
#include "game/framework/SequenceStep.h"

namespace game {

struct SequenceHandle {
  int Id = 0;

  bool IsNone() const noexcept { return Id == 0; }

  // Appends a wait of `seconds`, reporting progress 0..1 to `progress` (may be null) with state.
  template <class TState>
  SequenceHandle AppendWait(std::type_identity_t<TState>* state, float seconds,
                            void (*progress)(TState* state, float progress)) const {
    return Append(SequenceStep(WaitStep(reinterpret_cast<detail::ErasedFunction>(progress), ErasedState(state),
                                        seconds, &detail::InvokeWaitProgress<TState>)));
  }
  // Appends a plain wait of `seconds`.
  SequenceHandle AppendDelay(float seconds) const { return Append(SequenceStep(WaitStep(nullptr, nullptr, seconds, nullptr))); }
  // Appends a call of callback(state).
  template <class TState>
  SequenceHandle AppendCallback(std::type_identity_t<TState>* state, void (*callback)(TState* state)) const {
    return Append(SequenceStep(CallbackStep(reinterpret_cast<detail::ErasedFunction>(callback), ErasedState(state),
                                            &detail::InvokeCallback<TState>)));
  }
  // Appends a wait until predicate(state) returns true (tested once per frame, first in the frame it is reached).
  template <class TState>
  SequenceHandle AppendWaitUntil(std::type_identity_t<TState>* state, bool (*predicate)(TState* state)) const {
    return Append(SequenceStep(WaitUntilStep(reinterpret_cast<detail::ErasedFunction>(predicate), ErasedState(state),
                                             &detail::InvokePredicate<TState>)));
  }

  // Pauses or resumes the sequence; nothing for a none handle.
  void SetPaused(bool paused) const {
    if (IsNone()) return;
    Runner().SetPaused(Id - 1, paused);
  }
  // Frees the sequence; nothing for a none handle or when there is no runner.
  void Kill() const {
    if (IsNone()) return;
    if (SequenceRunner* runner = SequenceRunner::Instance()) runner->Remove(Id - 1);
  }
  // Kill.
  void Dispose() const { Kill(); }
  // Kill, then make this handle none.
  void KillAndClear() {
    Kill();
    Id = 0;
  }

  friend bool operator==(const SequenceHandle&, const SequenceHandle&) = default;

 private:
  template <class TState>
  static void* ErasedState(TState* state) noexcept {
    return const_cast<void*>(static_cast<const void*>(state));
  }
  static SequenceRunner& Runner() {
    SequenceRunner* runner = SequenceRunner::Instance();
    if (!runner) throw engine::NullReferenceException("There is no sequence runner: the application is not playing.");
    return *runner;
  }
  SequenceHandle Append(const SequenceStep& step) const {
    if (IsNone()) return {};
    Runner().AddStep(Id - 1, step);
    return *this;
  }
};

}  // namespace game
