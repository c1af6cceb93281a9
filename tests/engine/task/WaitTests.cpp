// Waits on the player loop: which frame and timing a task resumes at, frame and time delays, polled
// conditions, and how cancellation reaches a wait.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/task/Tasks.h"
#include "engine/testing/TestWorld.h"

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::OperationCanceledException;
using engine::PlayerLoopTiming;
using engine::Task;
using engine::TaskStatus;
using engine::testing::TestWorld;

namespace {

// Pairs of frame number and event, in the order they happened. Tests that compare it clear it
// first, as it outlives each world.
std::vector<std::pair<int, std::string>> g_log;

void Note(std::string what) { g_log.emplace_back(engine::Time::FrameCount(), std::move(what)); }

// Runs a callback in its Update (script timing).
class Script : public engine::MonoBehaviour {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    Note("script");
    // The callback is moved out of the member before it is called, so it runs in one Update only,
    // and a callback that sets a new one would not have it wiped afterwards.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

// The name is taken by value because the caller's temporary is gone by the time the task resumes.
Task<> ResumeAt(PlayerLoopTiming timing, std::string name) {
  co_await engine::Yield(timing);
  Note(name);
}

// The waits are queued in exactly the reverse of frame order, so the expected log can come only
// from the timings, not from the order of the calls. It also fixes that the Update queue runs
// before the scripts' own Update.
TEST(WaitTest, EachTimingResumesAtItsPlaceInTheFrame) {
  TestWorld world(0.02f);  // one fixed step per frame
  g_log.clear();
  ResumeAt(PlayerLoopTiming::EndOfFrame, "EndOfFrame").Forget();
  ResumeAt(PlayerLoopTiming::PostLateUpdate, "PostLateUpdate").Forget();
  ResumeAt(PlayerLoopTiming::PreLateUpdate, "PreLateUpdate").Forget();
  ResumeAt(PlayerLoopTiming::Update, "Update").Forget();
  ResumeAt(PlayerLoopTiming::FixedUpdate, "FixedUpdate").Forget();
  ResumeAt(PlayerLoopTiming::Initialization, "Initialization").Forget();
  engine::GameObject::Create("s")->AddComponent<Script>();
  world.Step();
  EXPECT_EQ(g_log, (std::vector<std::pair<int, std::string>>{{1, "Initialization"},
                                                            {1, "FixedUpdate"},
                                                            {1, "Update"},
                                                            {1, "script"},
                                                            {1, "PreLateUpdate"},
                                                            {1, "PostLateUpdate"},
                                                            {1, "EndOfFrame"}}));
}

// Logs one numbered entry per hop, so "a" with 2 hops gives a0 and a1, each after its own yield.
Task<> Chain(std::string name, int hops) {
  for (int i = 0; i < hops; ++i) {
    co_await engine::Yield();
    Note(name + std::to_string(i));
  }
}

TEST(WaitTest, YieldFromAScriptResumesNextFrameInQueueOrder) {
  TestWorld world;
  g_log.clear();
  auto* script = engine::GameObject::Create("s")->AddComponent<Script>();
  // By the time a script's Update runs, this frame's Update queue has already been drained, so
  // both chains first resume in frame 2, ahead of the script and in the order they were started.
  script->onUpdate = [] {
    Chain("a", 2).Forget();
    Chain("b", 2).Forget();
  };
  world.Step(3);
  // A yield queued while the Update queue drains (a0 -> a1) waits for the next frame.
  EXPECT_EQ(g_log, (std::vector<std::pair<int, std::string>>{
                       {1, "script"}, {2, "a0"}, {2, "b0"}, {2, "script"}, {3, "a1"}, {3, "b1"}, {3, "script"}}));
}

Task<> FromInitialization(bool nextFrame) {
  co_await engine::Yield(PlayerLoopTiming::Initialization);
  Note("init");
  // Initialization comes before Update within a frame, so from here a plain yield resumes later in
  // the same frame, while NextFrame skips that Update and waits for the following one.
  if (nextFrame) co_await engine::NextFrame();
  else co_await engine::Yield();
  Note("update");
}

TEST(WaitTest, NextFrameNeverResumesInTheFrameOfTheCall) {
  for (bool nextFrame : {false, true}) {
    TestWorld world;
    g_log.clear();
    FromInitialization(nextFrame).Forget();
    world.Step(2);
    // Both variants log "init" in frame 1; "update" follows in frame 1 after Yield and in frame 2
    // after NextFrame.
    const int expected = nextFrame ? 2 : 1;
    EXPECT_EQ(g_log, (std::vector<std::pair<int, std::string>>{{1, "init"}, {expected, "update"}})) << nextFrame;
  }
}

TEST(WaitTest, DelayFrameCompletesAfterThatManyFrames) {
  struct Case {
    int frames;
    int completesAtFrame;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
    TestWorld world;
    Task<> t = engine::DelayFrame(c.frames);
    // 0 means complete at the call, -1 not complete yet. The loop gives up after 5 frames, so a
    // wait that never ends fails the comparison instead of hanging the test.
    int doneAt = t.IsCompleted() ? 0 : -1;
    for (int f = 1; f <= 5 && doneAt < 0; ++f) {
      world.Step();
      if (t.IsCompleted()) doneAt = engine::Time::FrameCount();
    }
    EXPECT_EQ(doneAt, c.completesAtFrame) << c.frames;
  }
  TestWorld world;
  // A negative count is thrown from the call itself, not stored in a returned task.
  EXPECT_THROW((void)engine::DelayFrame(-1), engine::ArgumentOutOfRangeException);
}

TEST(WaitTest, DelayCountsScaledOrUnscaledTime) {
  struct Case {
    bool ignoreTimeScale;
    int frames;  // at 1/60 s per frame and time scale 0.5
  };
  // At scale 0.5 a frame of 1/60 s counts as 1/120 s, so one scaled second takes 120 frames;
  // ignoring the scale it takes 60.
  for (Case c : {Case{false, 120}, Case{true, 60}}) {
    TestWorld world;
    engine::Time::SetTimeScale(0.5f);
    Task<> t = engine::Delay(1.0f, c.ignoreTimeScale);
    // Stopping one frame short shows that the delay ends on the expected frame and not earlier.
    world.Step(c.frames - 1);
    EXPECT_FALSE(t.IsCompleted()) << c.ignoreTimeScale;
    world.Step();
    EXPECT_TRUE(t.IsCompleted()) << c.ignoreTimeScale;
  }
  TestWorld world;
  EXPECT_THROW((void)engine::Delay(-0.1f), engine::ArgumentOutOfRangeException);
}

TEST(WaitTest, WaitUntilAndWaitWhilePollOncePerFrameFromTheNextOne) {
  TestWorld world;
  int untilPolls = 0, whilePolls = 0;
  // The first predicate turns true on its third poll, the second turns false on its second. Two
  // frames therefore finish only the WaitWhile, and the third finishes the WaitUntil.
  Task<> until = engine::WaitUntil([&] { return ++untilPolls == 3; });
  Task<> whileTask = engine::WaitWhile([&] { return ++whilePolls < 2; });
  EXPECT_EQ(untilPolls + whilePolls, 0) << "not evaluated at the call";
  world.Step(2);
  EXPECT_EQ(untilPolls, 2);
  EXPECT_TRUE(whileTask.IsCompleted());
  // Five frames have passed in all, yet the counts stop at 3 and 2: a finished wait no longer
  // calls its predicate.
  world.Step(3);
  EXPECT_EQ(untilPolls, 3);
  EXPECT_EQ(whilePolls, 2);
  EXPECT_TRUE(until.IsCompleted());
}

TEST(WaitTest, PredicateErrorFailsTheWait) {
  TestWorld world;
  Task<> t = engine::WaitUntil([]() -> bool { throw engine::InvalidOperationException("bad predicate"); });
  // The predicate throws while the frame runs, but the error goes into the task, so Step returns
  // normally and GetResult throws it.
  world.Step();
  EXPECT_THROW(t.GetResult(), engine::InvalidOperationException);
}

// Every wait, started with the given token.
std::vector<std::pair<std::string, std::function<Task<>(CancellationToken)>>> AllWaits() {
  // Yield and NextFrame are awaited rather than returned as tasks here, so small coroutines wrap
  // them. Their endless loops mean that only the token can end them, and with no captures they
  // don't depend on the lambda objects staying alive.
  auto yield = [](CancellationToken t) -> Task<> {
    for (;;) co_await engine::Yield(t);
  };
  auto next = [](CancellationToken t) -> Task<> {
    for (;;) co_await engine::NextFrame(t);
  };
  return {{"Yield", yield},
          {"NextFrame", next},
          {"DelayFrame", [](CancellationToken t) { return engine::DelayFrame(5, PlayerLoopTiming::Update, t); }},
          {"Delay", [](CancellationToken t) { return engine::Delay(1.0f, t); }},
          {"WaitUntil", [](CancellationToken t) { return engine::WaitUntil([] { return false; }, t); }},
          {"WaitWhile", [](CancellationToken t) { return engine::WaitWhile([] { return true; }, t); }}};
}

TEST(WaitTest, AlreadyCancelledTokenFailsEveryWaitAtOnce) {
  TestWorld world;
  CancellationTokenSource cts;
  cts.Cancel();
  for (auto& [name, start] : AllWaits()) {
    Task<> t = start(cts.Token());
    // No frame has been stepped, so each wait must have checked its token during the call that
    // started it.
    EXPECT_EQ(t.Status(), TaskStatus::Canceled) << name;
  }
}

// Waits that would end at once without a token fail at once with an already-cancelled one.
TEST(WaitTest, AlreadyCancelledTokenFailsEvenWaitsOfNoTime) {
  TestWorld world;
  CancellationTokenSource cts;
  cts.Cancel();
  const std::vector<std::pair<std::string, std::function<Task<>(CancellationToken)>>> waits = {
      {"DelayFrame 0", [](CancellationToken t) { return engine::DelayFrame(0, PlayerLoopTiming::Update, t); }},
      {"DelayFrame 0 fixed", [](CancellationToken t) { return engine::DelayFrame(0, PlayerLoopTiming::FixedUpdate, t); }},
      {"Delay 0", [](CancellationToken t) { return engine::Delay(0.0f, t); }},
      {"WaitUntil true", [](CancellationToken t) { return engine::WaitUntil([] { return true; }, t); }},
      {"WaitWhile false", [](CancellationToken t) { return engine::WaitWhile([] { return false; }, t); }}};
  for (auto& [name, start] : waits) {
    Task<> t = start(cts.Token());
    EXPECT_EQ(t.Status(), TaskStatus::Canceled) << name;
  }
  // Without a token the same zero-frame wait succeeds, so the cancellations above come from the
  // token alone.
  EXPECT_EQ(engine::DelayFrame(0).Status(), TaskStatus::Succeeded);
}

TEST(WaitTest, CancellationIsSeenAtTheNextPoll) {
  TestWorld world;
  for (auto& [name, start] : AllWaits()) {
    // A source stays cancelled once used, so each wait needs its own.
    CancellationTokenSource cts;
    Task<> t = start(cts.Token());
    world.Step();
    cts.Cancel();
    // Cancelling doesn't complete these waits by itself; they notice it when the loop polls them
    // in the next step. None would finish on its own within the two frames: the shortest,
    // DelayFrame, needs 5.
    EXPECT_EQ(t.Status(), TaskStatus::Pending) << name;
    world.Step();
    EXPECT_EQ(t.Status(), TaskStatus::Canceled) << name;
  }
}

TEST(WaitTest, LinkedTokenAndCancelAfterStopAWait) {
  TestWorld world;
  CancellationTokenSource outer, timer;
  timer.CancelAfter(0.25f);
  // The linked token follows either parent. Only the timer is ever cancelled here, at 0.25 s, so
  // the wait is pending at 0.2 s and cancelled by 0.3 s, long before its own 10 s are up.
  auto linked = CancellationTokenSource::CreateLinkedTokenSource(outer.Token(), timer.Token());
  Task<> t = engine::Delay(10.0f, linked.Token());
  world.StepSeconds(0.2f);
  EXPECT_EQ(t.Status(), TaskStatus::Pending);
  world.StepSeconds(0.1f);
  EXPECT_EQ(t.Status(), TaskStatus::Canceled);
}

// There is no TestWorld here, so no player loop to wait on. Yield throws at the call, whereas
// Delay returns a task that holds the error until GetResult.
TEST(WaitTest, WaitsOutsidePlayAreRejected) {
  EXPECT_THROW((void)engine::Yield(), engine::InvalidOperationException);
  Task<> t = engine::Delay(1.0f);
  EXPECT_THROW(t.GetResult(), engine::InvalidOperationException);
  CancellationTokenSource cts;
  cts.Cancel();
  auto cancelled = [](CancellationToken tok) -> Task<> { co_await engine::NextFrame(tok); };
  // The token is looked at before the missing engine: a cancelled one gives Canceled, not the
  // InvalidOperationException of the waits above.
  EXPECT_EQ(cancelled(cts.Token()).Status(), TaskStatus::Canceled);
}

}  // namespace
