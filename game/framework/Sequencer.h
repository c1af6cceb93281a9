#pragma once
// Sequencer: the static way to make sequences. Start (re)opens a handle bound to an owner whose
// destruction removes the sequence; Wait, Delay, Call and WaitUntil make an unowned sequence with
// its first step (an unowned sequence lives until it is killed).


#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/core/MonoBehaviour.h"
#include "game/framework/SequenceHandle.h"
#include "game/framework/SequenceRunner.h"

namespace game {

class Sequencer {
 public:
  Sequencer() = delete;

  // None: allocates a sequence and writes its Id into handle; otherwise resets handle's sequence
  // (no steps, idle). Then binds owner (may be null) and returns handle. Adds no step.
  static SequenceHandle Start(SequenceHandle& handle, engine::MonoBehaviour* owner) {
    SequenceRunner& runner = Runner();
    if (handle.Id != 0) {
      runner.ResetSequence(handle.Id - 1);
    } else {
      handle.Id = runner.Allocate() + 1;
    }
    runner.SetOwner(handle.Id - 1, owner);
    return handle;
  }
  // A new unowned sequence that waits `seconds`, reporting progress (may be null) with state.
  template <class TState>
  static SequenceHandle Wait(std::type_identity_t<TState>* state, float seconds,
                             void (*progress)(TState* state, float progress)) {
    return New().AppendWait<TState>(state, seconds, progress);
  }
  // A new unowned sequence that waits `seconds`.
  static SequenceHandle Delay(float seconds) { return New().AppendDelay(seconds); }
  // A new unowned sequence that calls callback(state).
  template <class TState>
  static SequenceHandle Call(std::type_identity_t<TState>* state, void (*callback)(TState* state)) {
    return New().AppendCallback<TState>(state, callback);
  }
  // A new unowned sequence that waits until predicate(state) holds.
  template <class TState>
  static SequenceHandle WaitUntil(std::type_identity_t<TState>* state, bool (*predicate)(TState* state)) {
    return New().AppendWaitUntil<TState>(state, predicate);
  }

 private:
  static SequenceRunner& Runner() {
    SequenceRunner* runner = SequenceRunner::Instance();
    if (!runner) throw engine::NullReferenceException("There is no sequence runner: the application is not playing.");
    return *runner;
  }
  static SequenceHandle New() { return SequenceHandle{Runner().Allocate() + 1}; }
};

}  // namespace game
