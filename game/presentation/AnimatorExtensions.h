#pragma once
// Waits on an animator's states, as tasks resumed at the Update timing of the player loop.
// Each call links the caller's token with the animator's destroy token and disposes the link when
// it ends. An absent animator fails the task at once with NullReferenceException.
//
// WaitForStateEndAsync: after `delayFrames` frames (negative: ArgumentOutOfRangeException) it keeps
// the short-name hash of the layer's current state and waits, testing once per frame, while the
// animator's game object is active in the hierarchy, the layer is still in that state, and the
// state's normalised time is below `normalizedTime` (1 is the end of the first play; a looping
// state passes 2, 3 ...). A cancellation through the caller's token logs one warning with the
// cancellation's message and completes normally; the animator's destruction ends it as cancelled.
// The short form waits 1 frame first.
//
// WaitForStateAsync: waits, testing once per frame from the next frame, until the layer's current
// state is "<layer name>.<state name>" (the separator of state paths is "."). Either token's
// cancellation ends it as cancelled; nothing is logged.
//
// WaitForStateEndCoroutine: the same wait for code that steps enumerators: the first MoveNext
// starts the short form (no caller token) and yields a StateEndWait that keeps waiting until the
// task ends and then rethrows the task's failure; the second MoveNext ends the enumerator. Reset
// throws NotSupportedException. The engine needs no coroutine runner: the caller steps it.

#include <memory>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class Animator;
}

namespace game {

// The wait object the coroutine form yields: the task's progress, with its failure.
class StateEndWait {
 public:
  explicit StateEndWait(engine::Task<> task) : m_task(std::make_shared<engine::Task<>>(std::move(task))) {}
  // True while the task runs; once it has ended with a failure (cancellation included), throws it.
  bool KeepWaiting() const;
  engine::TaskStatus Status() const noexcept { return m_task->Status(); }

 private:
  std::shared_ptr<engine::Task<>> m_task;
};

class StateEndCoroutine {
 public:
  StateEndCoroutine(engine::Animator* animator, int layer, float normalizedTime);
  // First call: starts the wait and yields it (true); then false.
  bool MoveNext();
  // The yielded wait, or null before the first and after the last step.
  StateEndWait* Current() noexcept { return m_step == 1 ? m_wait.get() : nullptr; }
  // Throws NotSupportedException: the enumerator cannot start again.
  [[noreturn]] void Reset();

 private:
  engine::Ref<engine::Animator> m_animator;
  int m_layer;
  float m_normalizedTime;
  int m_step = 0;
  std::unique_ptr<StateEndWait> m_wait;
};

namespace AnimatorExtensions {

engine::Task<> WaitForStateEndAsync(engine::Animator* animator, int delayFrames, int layer, float normalizedTime,
                                    engine::CancellationToken token);
engine::Task<> WaitForStateEndAsync(engine::Animator* animator, int layer, float normalizedTime,
                                    engine::CancellationToken token);
StateEndCoroutine WaitForStateEndCoroutine(engine::Animator* animator, int layer, float normalizedTime);
engine::Task<> WaitForStateAsync(engine::Animator* animator, std::string stateName, int layer,
                                 engine::CancellationToken token);

}  // namespace AnimatorExtensions
}  // namespace game
