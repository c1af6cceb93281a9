/*
 * Waits for an animator layer to finish or to reach a state, by testing it in the player loop. The
 * task functions do the work under a token that links the caller's with the animator's
 * destruction. StateEndCoroutine wraps the short state-end wait for code that steps by hand:
 * MoveNext starts the task, Current hands out the StateEndWait, and its KeepWaiting is polled
 * until it returns false or throws.
 */
#include "game/presentation/AnimatorExtensions.h"

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/task/Waits.h"

namespace game {

using engine::Animator;
using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::PlayerLoopTiming;
using engine::Ref;
using engine::Task;

bool StateEndWait::KeepWaiting() const {
  if (!m_task->IsCompleted()) return true;
  if (m_task->Status() != engine::TaskStatus::Succeeded) {
    // The failed task is moved out and replaced by a completed one before GetResult throws. The
    // failure is therefore thrown once, and later calls return false, also on copies of this wait,
    // since they share the task.
    auto done = std::move(*m_task);
    *m_task = Task<>::CompletedTask();
    done.GetResult();  // rethrows the failure
  }
  return false;
}

StateEndCoroutine::StateEndCoroutine(Animator* animator, int layer, float normalizedTime)
    : m_animator(animator), m_layer(layer), m_normalizedTime(normalizedTime) {}

// Only counts steps and does not look at the task: the caller must poll KeepWaiting before
// stepping again. The second call ends the enumeration even if the wait is still running.
bool StateEndCoroutine::MoveNext() {
  if (m_step == 0) {
    m_step = 1;
    // An absent animator does not throw here; the exception is kept in the task and comes out of
    // KeepWaiting.
    m_wait = std::make_unique<StateEndWait>(
        AnimatorExtensions::WaitForStateEndAsync(m_animator.Raw(), m_layer, m_normalizedTime, CancellationToken{}));
    return true;
  }
  m_step = 2;
  return false;
}

void StateEndCoroutine::Reset() { throw engine::NotSupportedException("the state-end wait cannot be reset"); }

namespace AnimatorExtensions {
namespace {

void RequireAnimator(Animator* animator) {
  if (!animator || animator->IsDestroyed()) throw engine::NullReferenceException("The animator is absent");
}

}  // namespace

Task<> WaitForStateEndAsync(Animator* animator, int delayFrames, int layer, float normalizedTime,
                            CancellationToken token) {
  RequireAnimator(animator);
  Ref<Animator> a(animator);
  CancellationTokenSource linked =
      CancellationTokenSource::CreateLinkedTokenSource(token, animator->GetCancellationTokenOnDestroy());
  try {
    auto delay = engine::DelayFrame(delayFrames, PlayerLoopTiming::Update, linked.Token());
    co_await delay;
    // Read after the delay, so a state change requested just before the call has had those frames
    // to take effect. Reading it earlier could pin the state that is about to be left.
    const int stateHash = a->GetCurrentAnimatorStateInfo(layer).shortNameHash;
    // Named, not a temporary of the co_await expression (g++ 12 destroys those twice).
    std::function<bool()> playing = [a, layer, normalizedTime, stateHash] {
      // With normalizedTime 1, a state at 0.4 keeps waiting and one at exactly 1.0 ends the wait.
      // Deactivating the object or entering another state also ends it, as a normal completion.
      const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(layer);
      return a->GetGameObject()->ActiveInHierarchy() && info.shortNameHash == stateHash &&
             normalizedTime > info.normalizedTime;
    };
    auto wait = engine::WaitWhile(std::move(playing), PlayerLoopTiming::Update, linked.Token());
    co_await wait;
  } catch (const engine::OperationCanceledException& e) {
    linked.Dispose();
    // Tests the caller's token, not the linked one, to tell who cancelled. If both did, it counts
    // as the caller's cancellation and ends quietly.
    if (!token.IsCancellationRequested()) throw;
    // The caller's own cancellation ends the wait quietly, with a warning.
    engine::Log::Warning(e.what());
    co_return;
  }
  linked.Dispose();
}

Task<> WaitForStateEndAsync(Animator* animator, int layer, float normalizedTime, CancellationToken token) {
  co_await WaitForStateEndAsync(animator, 1, layer, normalizedTime, std::move(token));
}

StateEndCoroutine WaitForStateEndCoroutine(Animator* animator, int layer, float normalizedTime) {
  return StateEndCoroutine(animator, layer, normalizedTime);
}

Task<> WaitForStateAsync(Animator* animator, std::string stateName, int layer, CancellationToken token) {
  RequireAnimator(animator);
  Ref<Animator> a(animator);
  CancellationTokenSource linked =
      CancellationTokenSource::CreateLinkedTokenSource(token, animator->GetCancellationTokenOnDestroy());
  // Built once before waiting: layer "Base" and state "Run" give "Base.Run", so a state of the
  // same name on another path does not match.
  const std::string fullPath = a->GetLayerName(layer) + "." + stateName;
  try {
    std::function<bool()> reached = [a, layer, fullPath] {
      return a->GetCurrentAnimatorStateInfo(layer).IsName(fullPath);
    };
    auto wait = engine::WaitUntil(std::move(reached), PlayerLoopTiming::Update, linked.Token());
    co_await wait;
  } catch (...) {
    // Releases the link and passes everything on, so unlike WaitForStateEndAsync the caller's own
    // cancellation is thrown too.
    linked.Dispose();
    throw;
  }
  linked.Dispose();
}

}  // namespace AnimatorExtensions
}  // namespace game
