/*
 * Fires the show or hide trigger and can follow the resulting animation on layer 0. The hashes are
 * computed on first use and then kept.
 */
#include "game/presentation/AnimatorTriggerHelper.h"

#include "engine/anim/Animator.h"
#include "engine/task/Waits.h"

namespace game::AnimatorTriggerHelper {

int ShowTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Show");
  return hash;
}

int HideTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Hide");
  return hash;
}

void SetTrigger(engine::Animator& animator, bool show) {
  animator.SetTrigger(show ? ShowTriggerHash() : HideTriggerHash());
}

engine::Task<> SetTriggerAndWaitAsync(engine::Animator& animator, bool show, engine::CancellationToken token) {
  engine::Ref<engine::Animator> a(&animator);
  SetTrigger(animator, show);
  // The trigger needs a frame to act; without this wait the hash below could belong to the state
  // before it.
  co_await engine::Yield(engine::PlayerLoopTiming::Update, token);
  const int hash = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
  while (true) {
    const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    // At 0.98 the loop goes on, at 1.0 it ends. A looping state therefore ends the wait after its
    // first pass.
    if (info.fullPathHash != hash || info.normalizedTime >= 1.0f) co_return;
    co_await engine::Yield(engine::PlayerLoopTiming::Update, token);
  }
}

}  // namespace game::AnimatorTriggerHelper
