// Animator waits and the show/hide trigger helper.

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/testing/TestWorld.h"
#include "game/presentation/AnimatorExtensions.h"
#include "game/presentation/AnimatorTriggerHelper.h"

namespace game {
namespace {

using engine::Animator;
using engine::TaskStatus;
using engine::testing::TestWorld;

// Idle loops over 1 s; Show (trigger) plays Shown for 0.5 s, which returns to Idle at its end.
constexpr const char* Controller = R"({
  "parameters": [ { "name": "Show", "type": "Trigger" }, { "name": "Hide", "type": "Trigger" } ],
  "layers": [ { "name": "Base Layer",
    "states": [ { "name": "Idle", "loop": true, "length": 1 }, { "name": "Shown", "length": 0.5 } ],
    "transitions": [ { "to": "Shown", "conditions": [ { "parameter": "Show", "mode": "If" } ] },
                     { "from": "Shown", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] })";

// Runs a function once, in a script's Update (before the frame's animator pass).
class OnceInUpdate : public engine::MonoBehaviour {
 public:
  std::function<void()> fn;
  void Update() override {
    if (!fn) return;
    auto f = std::move(fn);
    fn = nullptr;
    f();
  }
};

class AnimatorWaitTest : public ::testing::Test {
 protected:
  AnimatorWaitTest() : world(0.1f) {
    go = engine::GameObject::Create("view");
    animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(engine::AnimatorController::FromJson(Controller).Get());
    world.Step(1);  // Idle at 0.1 s
  }
  // Runs fn inside the next frame's Update.
  void InUpdate(std::function<void()> fn) {
    auto* once = engine::GameObject::Create("driver")->AddComponent<OnceInUpdate>();
    once->fn = std::move(fn);
    world.Step(1);
  }
  // Frames until task ends (at most limit).
  int FramesUntilDone(const engine::Task<>& task, int limit = 100) {
    int frames = 0;
    while (!task.IsCompleted() && frames < limit) {
      world.Step(1);
      ++frames;
    }
    return frames;
  }
  TestWorld world;
  engine::GameObject* go;
  Animator* animator;
};

TEST_F(AnimatorWaitTest, ThresholdsOnALoopingStateEndAfterEachWholePlay) {
  // Idle is at 0.1 s: the animator passes of the next 9 frames bring it to 1, which the 10th
  // frame's test sees; 2 is seen 10 frames after that.
  auto one = AnimatorExtensions::WaitForStateEndAsync(animator, 0, 1.0f, {});
  auto two = AnimatorExtensions::WaitForStateEndAsync(animator, 0, 2.0f, {});
  EXPECT_EQ(FramesUntilDone(one), 10);
  EXPECT_EQ(FramesUntilDone(two), 10);
  EXPECT_EQ(two.Status(), TaskStatus::Succeeded);
  EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f);
}

TEST_F(AnimatorWaitTest, AStateChangeDuringTheDelayIsTheStateWaitedFor) {
  engine::Task<> wait;
  InUpdate([&] {
    wait = AnimatorExtensions::WaitForStateEndAsync(animator, 0, 1.0f, {});
    animator->SetTrigger("Show");  // Shown from this frame's animator pass, before the delay ends
  });
  // Shown lasts 5 frames; the wait ends when it has played (and left), not when Idle was left.
  EXPECT_EQ(FramesUntilDone(wait), 6);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

  auto reached = AnimatorExtensions::WaitForStateEndAsync(animator, 0, 0.0f, {});  // already reached
  EXPECT_EQ(FramesUntilDone(reached), 2);  // the delay frame, then the first test
}

TEST_F(AnimatorWaitTest, DeactivationEndsTheWaitNormallyDestructionCancelsIt) {
  auto deactivated = AnimatorExtensions::WaitForStateEndAsync(animator, 0, 5.0f, {});
  world.Step(2);
  go->SetActive(false);
  world.Step(1);
  EXPECT_EQ(deactivated.Status(), TaskStatus::Succeeded);

  go->SetActive(true);
  auto destroyed = AnimatorExtensions::WaitForStateEndAsync(animator, 0, 5.0f, {});
  auto named = AnimatorExtensions::WaitForStateAsync(animator, "Shown", 0, {});
  world.Step(2);
  engine::Object::Destroy(go);
  world.Step(2);
  EXPECT_EQ(destroyed.Status(), TaskStatus::Canceled);
  EXPECT_EQ(named.Status(), TaskStatus::Canceled);
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning), 0);
}

TEST_F(AnimatorWaitTest, TheCallersCancellationWarnsOnceForStateEndAndCancelsTheNamedWait) {
  engine::CancellationTokenSource cts;
  auto end = AnimatorExtensions::WaitForStateEndAsync(animator, 0, 5.0f, cts.Token());
  auto named = AnimatorExtensions::WaitForStateAsync(animator, "Shown", 0, cts.Token());
  world.Step(3);
  cts.Cancel();
  world.Step(1);
  EXPECT_EQ(end.Status(), TaskStatus::Succeeded);
  EXPECT_EQ(named.Status(), TaskStatus::Canceled);
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning), 1);
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "The operation was canceled."));
}

TEST_F(AnimatorWaitTest, TheNamedWaitTestsFromTheNextFrameUnderTheLayersPath) {
  auto already = AnimatorExtensions::WaitForStateAsync(animator, "Idle", 0, {});
  EXPECT_FALSE(already.IsCompleted());
  EXPECT_EQ(FramesUntilDone(already), 1);
  auto shown = AnimatorExtensions::WaitForStateAsync(animator, "Shown", 0, {});
  world.Step(3);
  EXPECT_FALSE(shown.IsCompleted());
  animator->SetTrigger("Show");  // between frames: the next frame's test runs before its animator pass
  EXPECT_EQ(FramesUntilDone(shown), 2);
}

TEST_F(AnimatorWaitTest, BadArgumentsFailAtOnce) {
  auto none = AnimatorExtensions::WaitForStateEndAsync(nullptr, 0, 1.0f, {});
  EXPECT_EQ(none.Status(), TaskStatus::Faulted);
  EXPECT_THROW(none.GetResult(), engine::NullReferenceException);
  auto negative = AnimatorExtensions::WaitForStateEndAsync(animator, -1, 0, 1.0f, {});
  EXPECT_THROW(negative.GetResult(), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(AnimatorExtensions::WaitForStateAsync(nullptr, "Idle", 0, {}).GetResult(), engine::NullReferenceException);
}

TEST_F(AnimatorWaitTest, TheCoroutineFormYieldsOneWaitThatCarriesTheTasksFailure) {
  StateEndCoroutine co = AnimatorExtensions::WaitForStateEndCoroutine(animator, 0, 1.0f);
  EXPECT_EQ(co.Current(), nullptr);
  ASSERT_TRUE(co.MoveNext());
  StateEndWait* wait = co.Current();
  ASSERT_NE(wait, nullptr);
  int frames = 0;
  while (wait->KeepWaiting() && frames < 100) {
    world.Step(1);
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  EXPECT_FALSE(co.MoveNext());
  EXPECT_THROW(co.Reset(), engine::NotSupportedException);

  StateEndCoroutine failing = AnimatorExtensions::WaitForStateEndCoroutine(animator, 0, 5.0f);
  failing.MoveNext();
  world.Step(2);
  engine::Object::Destroy(go);
  world.Step(2);
  EXPECT_THROW(failing.Current()->KeepWaiting(), engine::OperationCanceledException);
}

TEST_F(AnimatorWaitTest, SetTriggerAndWaitEndsWhenTheShownStateReachesItsEnd) {
  engine::Task<> shown;
  InUpdate([&] { shown = AnimatorTriggerHelper::SetTriggerAndWaitAsync(*animator, true, {}); });
  // Shown is entered in that frame's pass, seen on the next, and has played 5 frames later.
  EXPECT_EQ(FramesUntilDone(shown), 6);
  EXPECT_EQ(shown.Status(), TaskStatus::Succeeded);
  EXPECT_EQ(AnimatorTriggerHelper::HideTriggerHash(), Animator::StringToHash("Hide"));

  // On a looping state that does not change, it completes when the time first reaches 1.
  engine::Task<> stays;
  InUpdate([&] { stays = AnimatorTriggerHelper::SetTriggerAndWaitAsync(*animator, false, {}); });
  EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  FramesUntilDone(stays);
  ASSERT_TRUE(stays.IsCompleted());
  const float at = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_GE(at, 1.0f);
  EXPECT_LT(at, 1.25f);  // seen in the Update where it first reached 1; that frame's pass added 0.1

  engine::CancellationTokenSource cts;
  auto cancelled = AnimatorTriggerHelper::SetTriggerAndWaitAsync(*animator, true, cts.Token());
  cts.Cancel();
  world.Step(1);
  EXPECT_EQ(cancelled.Status(), TaskStatus::Canceled);
}

}  // namespace
}  // namespace game
