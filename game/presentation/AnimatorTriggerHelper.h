#pragma once
// Fires a view's or prop's show or hide trigger ("Show", "Hide"), optionally waiting until the
// animation it started has played out on layer 0.

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"

namespace engine {
class Animator;
}

namespace game::AnimatorTriggerHelper {

// Animator::StringToHash("Show") and ("Hide").
int ShowTriggerHash();
int HideTriggerHash();

// Sets the show trigger when show is true, the hide trigger when false.
void SetTrigger(engine::Animator& animator, bool show);
// Sets the trigger, waits one frame, remembers the full-path hash of layer 0's state, then
// completes on the first frame where that state has been left or its normalised time is 1 or
// more. Cancelling the token ends the task as cancelled at the next wait.
engine::Task<> SetTriggerAndWaitAsync(engine::Animator& animator, bool show, engine::CancellationToken token);

}  // namespace game::AnimatorTriggerHelper
