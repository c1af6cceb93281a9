// Tweens: timing on the frame clock, exact end values, eases and curves, the handle, lifetime binding.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/task/Tasks.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tween.h"

using engine::Color;
using engine::Ease;
using engine::Task;
using engine::TaskStatus;
namespace Tween = engine::Tween;
using engine::TweenHandle;
using engine::Vector3;
using engine::testing::TestWorld;

namespace {

// Binding happens between frames, so each Step counts in full: 0.5 s times 60 is 30 frames, still
// active after 29 and over after the 30th. One tween per value type checks that each ends on the
// given value itself.
TEST(TweenTest, ReachesTheExactEndValueOnTheFrameItsDurationElapses) {
  TestWorld world;  // 1/60 s frames: 0.5 s is 30 frames
  float f = 0;
  Vector3 v;
  Color c;
  // Ends that a lerp at t = 1 would miss by rounding.
  TweenHandle hf = Tween::Create(0.1f, 0.7f, 0.5f).WithEase(Ease::InOutSine).Bind([&](const float& x) { f = x; });
  TweenHandle hv = Tween::Create(Vector3(0.1f, 0.2f, 0.3f), Vector3(0.7f, 0.9f, 1.3f), 0.5f).Bind([&](const Vector3& x) { v = x; });
  TweenHandle hc = Tween::Create(Color(0.1f, 0.2f, 0.3f, 0.4f), Color(0.7f, 0.9f, 0.6f, 1.0f), 0.5f).Bind([&](const Color& x) { c = x; });
  // f was 0 and no frame has run, so reading 0.1 shows that Bind itself called the setter.
  EXPECT_EQ(f, 0.1f) << "the start value is applied at once";
  world.Step(29);
  EXPECT_TRUE(hf.IsActive());
  EXPECT_LT(f, 0.7f);
  world.Step();
  EXPECT_FALSE(hf.IsActive());
  EXPECT_FALSE(hv.IsActive());
  EXPECT_FALSE(hc.IsActive());
  // Exact comparison on purpose: a tolerance would hide an end value that is one rounding step
  // off.
  EXPECT_EQ(f, 0.7f);
  EXPECT_TRUE(v.x == 0.7f && v.y == 0.9f && v.z == 1.3f);
  EXPECT_TRUE(c.r == 0.7f && c.g == 0.9f && c.b == 0.6f && c.a == 1.0f);
}

// At time scale 0.5 a frame adds only 1/120 s of scaled time, so 0.5 s takes 60 frames. Ignoring
// the scale brings it back to 30.
TEST(TweenTest, ScaledTimeByDefaultUnscaledWhenAsked) {
  struct Case {
    bool ignoreTimeScale;
    int frames;  // 0.5 s at 1/60 s per frame, time scale 0.5
  };
  for (Case c : {Case{false, 60}, Case{true, 30}}) {
    TestWorld world;
    engine::Time::SetTimeScale(0.5f);
    TweenHandle h = Tween::Create(0.0f, 1.0f, 0.5f).WithIgnoreTimeScale(c.ignoreTimeScale).Bind([](const float&) {});
    // Stopping one frame short and then stepping once pins the end to a single frame, neither
    // earlier nor later.
    world.Step(c.frames - 1);
    EXPECT_TRUE(h.IsActive()) << c.ignoreTimeScale;
    world.Step();
    EXPECT_FALSE(h.IsActive()) << c.ignoreTimeScale;
  }
}

// The points have values that can be worked out by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
// and OutSine at 1/3 is the sine of 30 degrees, 0.5. InExpo at 0 has to be exact, as the bare
// power 2^-10 is about 0.001, far outside the tolerance.
TEST(EaseTest, CommonEasesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  for (Case c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                 Case{Ease::InOutCubic, 0.5f, 0.5f}, Case{Ease::InCubic, 0.5f, 0.125f}, Case{Ease::OutSine, 1.0f / 3, 0.5f},
                 Case{Ease::OutBounce, 1.0f / 2.75f, 1.0f}, Case{Ease::InBack, 0.0f, 0.0f}, Case{Ease::OutElastic, 1.0f, 1.0f},
                 Case{Ease::InExpo, 0.0f, 0.0f}}) {
    EXPECT_NEAR(engine::EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
  }
  EXPECT_LT(engine::EvaluateEase(Ease::InBack, 0.3f), 0.0f) << "Back overshoots";
}

// Frames of 0.25 s sample the one-second tween at progress 0, 0.25, 0.5, 0.75 and 1. The value
// from Bind plus four steps makes five entries, and index 2 is where the curve first reaches 1.
TEST(TweenTest, CurveShapesTheProgress) {
  TestWorld world(0.25f);
  std::vector<float> values;
  // Progress runs twice as fast, then holds: a curve from (0,0) to (0.5,1), flat after.
  engine::AnimationCurve curve({engine::Keyframe{0, 0, 2, 2}, engine::Keyframe{0.5f, 1, 2, 0}, engine::Keyframe{1, 1, 0, 0}});
  Tween::Create(0.0f, 10.0f, 1.0f).WithEase(curve).Bind([&](const float& x) { values.push_back(x); });
  world.Step(4);
  // Fatal, because the lines below index into the vector.
  ASSERT_EQ(values.size(), 5u);
  EXPECT_NEAR(values[2], 10.0f, 1e-4f);
  // The last value is compared exactly, while the one at index 2 went through the curve's
  // arithmetic and gets a tolerance.
  EXPECT_EQ(values[4], 10.0f);
}

// endedAtFrame is a reference into the caller, so that variable must live until the tween has
// ended.
Task<> AwaitTween(TweenHandle h, int& endedAtFrame) {
  co_await h.ToTask();
  endedAtFrame = engine::Time::FrameCount();
}

// Three ways to end share one world: cancelled half way, completed by hand, and run to its natural
// end.
TEST(TweenTest, HandleCancelCompleteAndAwait) {
  TestWorld world;
  float value = 0;
  TweenHandle cancelled = Tween::Create(0.0f, 1.0f, 1.0f).Bind([&](const float& x) { value = x; });
  // Taken while the tween is still running, so that the task sees the cancellation happen.
  Task<> cancelledTask = cancelled.ToTask();
  world.Step(30);
  cancelled.Cancel();
  const float held = value;
  // 30 + 40 frames go past the 60 the tween would have needed, so one that was still running would
  // show up as a value of 1.
  world.Step(40);
  EXPECT_EQ(value, held) << "a cancelled tween stays where it was";
  EXPECT_EQ(cancelledTask.Status(), TaskStatus::Canceled);

  float completedValue = 0;
  TweenHandle completed = Tween::Create(0.0f, 5.0f, 1.0f).Bind([&](const float& x) { completedValue = x; });
  int endedAt = -1;
  AwaitTween(completed, endedAt).Forget();
  // No Step lies between Complete and the checks, so the end value, the resumed await and the
  // inactive handle must all come from this call.
  completed.Complete();
  EXPECT_EQ(completedValue, 5.0f);
  EXPECT_EQ(endedAt, engine::Time::FrameCount()) << "the awaiting task resumes inline";
  EXPECT_FALSE(completed.IsActive());

  int naturalEnd = -1;
  AwaitTween(Tween::Create(0.0f, 1.0f, 0.1f).Bind([](const float&) {}), naturalEnd).Forget();
  // Still the frame the tween was bound in, as nothing has stepped since. 0.1 s then ends 6 frames
  // later.
  const int start = engine::Time::FrameCount();
  world.Step(6);
  EXPECT_EQ(naturalEnd, start + 6);
}

// Compares two kinds of binding, AddTo on an object and BindToLocalScale on a transform, with two
// kinds of destruction, immediate and deferred.
TEST(TweenTest, DestroyingTheBoundObjectCancelsBeforeTheSetterRunsAgain) {
  TestWorld world;
  auto* holder = engine::GameObject::Create("holder");
  int calls = 0;
  TweenHandle bound = Tween::Create(0.0f, 1.0f, 1.0f).Bind([&](const float&) { ++calls; }).AddTo(holder);
  auto* scaled = engine::GameObject::Create("scaled");
  TweenHandle scale = Tween::Create(Vector3(1, 1, 1), Vector3(2, 2, 2), 1.0f).BindToLocalScale(scaled->GetTransform());
  world.Step(30);
  // 30 of 60 frames is half way from 1 to 2.
  EXPECT_NEAR(scaled->GetTransform()->LocalScale().x, 1.5f, 1e-4f);
  const int before = calls;
  engine::Object::DestroyImmediate(holder);
  engine::Object::Destroy(scaled);  // at the end of the next frame: one more step, then cancelled
  // The object has only been marked for destruction, so the tween is still running when its task
  // is taken.
  Task<> t = scale.ToTask();
  world.Step(2);
  // Two frames ran after holder was destroyed, and the setter was not called in either.
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(bound.IsActive());
  EXPECT_EQ(t.Status(), TaskStatus::Canceled);
  EXPECT_FALSE(scale.IsActive());
}

TEST(TweenTest, ThrowingSetterEndsTheTweenWithItsError) {
  TestWorld world;
  int calls = 0;
  // Call 1 is the start value inside Bind. Call 2 comes in the first stepped frame, so the
  // exception is raised from the engine's loop and not in the test's own call to Bind.
  TweenHandle h = Tween::Create(0.0f, 1.0f, 1.0f).Bind([&](const float& x) {
    if (++calls == 2) throw engine::InvalidOperationException("setter failed at " + std::to_string(x));
  });
  Task<> t = h.ToTask();
  world.Step(3);
  // Three frames were stepped, yet the count stays at 2: the throw ended the tween.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(t.Status(), TaskStatus::Faulted);
  // The error reaches the log as well as the task.
  EXPECT_TRUE(world.HasLog(engine::LogType::Exception, "setter failed"));
}

TEST(TweenTest, StoppingTheEngineCancelsRunningTweens) {
  // Declared outside the block so that it outlives the world and can be asked for its status
  // afterwards.
  Task<> t;
  {
    TestWorld world;
    // Ten seconds is 600 frames, so the single step below cannot finish the tween and only the
    // world's end can.
    t = Tween::Create(0.0f, 1.0f, 10.0f).Bind([](const float&) {}).ToTask();
    world.Step();
  }
  EXPECT_EQ(t.Status(), TaskStatus::Canceled);
  // With no engine running, starting a tween is an error and not a silent no-op.
  EXPECT_THROW(Tween::Create(0.0f, 1.0f, 1.0f).Bind([](const float&) {}), engine::InvalidOperationException);
}

}  // namespace
