// Completion sources, WhenAll / WhenAny, time-outs, and the round trip through the thread pool.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/task/Tasks.h"
#include "engine/task/TaskScheduler.h"
#include "engine/testing/TestWorld.h"

using engine::CancellationTokenSource;
using engine::OperationCanceledException;
using engine::PlayerLoopTiming;
using engine::Task;
using engine::TaskCompletionSource;
using engine::TaskStatus;
using engine::testing::TestWorld;

namespace {

// Two tasks taken from one source before it completes must both see the first outcome. The later
// sets return false and leave that outcome alone, whichever of the three kinds it was.
TEST(CompletionSourceTest, FirstSetWinsAndEveryWaiterSeesIt) {
  enum class How { Result, Exception, Canceled };
  for (How how : {How::Result, How::Exception, How::Canceled}) {
    TaskCompletionSource<std::string> source;
    Task<std::string> a = source.GetTask();
    Task<std::string> b = source.Task();
    bool first = false;
    if (how == How::Result) first = source.TrySetResult("won");
    if (how == How::Exception) first = source.TrySetException(std::make_exception_ptr(engine::IOException("io")));
    if (how == How::Canceled) first = source.TrySetCanceled();
    EXPECT_TRUE(first);
    EXPECT_FALSE(source.TrySetResult("late"));
    EXPECT_FALSE(source.TrySetCanceled());
    for (Task<std::string>* t : {&a, &b}) {
      if (how == How::Result) {
        EXPECT_EQ(t->GetResult(), "won");
      } else if (how == How::Exception) {
        EXPECT_THROW(t->GetResult(), engine::IOException);
      } else {
        EXPECT_THROW(t->GetResult(), OperationCanceledException);
      }
    }
    // A task taken after completion starts out completed with the same status, so a late caller
    // can't miss the result.
    Task<std::string> afterwards = source.GetTask();
    EXPECT_TRUE(afterwards.IsCompleted());
    EXPECT_EQ(afterwards.Status(), source.Status());
  }
}

// Completion order differs from task order on purpose: slot 2 is ready at the start, slot 1
// completes next and slot 0 last, yet the results come out as {1, 2, 3}.
TEST(WhenAllTest, CollectsResultsInTaskOrderOnceAllComplete) {
  TestWorld world;
  std::vector<Task<int>> tasks;
  TaskCompletionSource<int> late, early;
  tasks.push_back(late.GetTask());
  tasks.push_back(early.GetTask());
  tasks.push_back(Task<int>::FromResult(3));
  Task<std::vector<int>> all = engine::WhenAll(std::move(tasks));
  early.TrySetResult(2);
  EXPECT_FALSE(all.IsCompleted());
  late.TrySetResult(1);
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2, 3}));
  // With nothing to wait for, the combined task is complete at once instead of staying pending for
  // good.
  EXPECT_TRUE(engine::WhenAll(std::vector<Task<>>{}).IsCompleted());
}

TEST(WhenAllTest, FirstFailureFailsAtOnceWithoutWaitingForTheRest) {
  TestWorld world;
  TaskCompletionSource<> never, failing;
  Task<> all = engine::WhenAll(never.GetTask(), failing.GetTask());
  failing.TrySetException(std::make_exception_ptr(engine::TimeoutException("slow")));
  // No frame is stepped between the exception and this check, so the failure has to travel to the
  // combined task inside TrySetException, while the other task is still pending.
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_THROW(all.GetResult(), engine::TimeoutException);
  never.TrySetResult();  // finishing later changes nothing and logs nothing
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);
}

TEST(WhenAnyTest, ReportsTheFirstToComplete) {
  TestWorld world;
  std::vector<Task<std::string>> tasks;
  // The lambda captures nothing and takes its arguments by value, so each coroutine frame owns
  // what it needs across the delay.
  auto after = [](float s, std::string v) -> Task<std::string> {
    co_await engine::Delay(s);
    co_return v;
  };
  tasks.push_back(after(0.5f, "slow"));
  tasks.push_back(after(0.1f, "fast"));
  Task<std::pair<int, std::string>> any = engine::WhenAny(std::move(tasks));
  // 0.2 s is past the 0.1 s task but short of the 0.5 s one, so the winner is index 1, its
  // position in the vector.
  world.StepSeconds(0.2f);
  ASSERT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.GetResult(), (std::pair<int, std::string>(1, "fast")));

  TaskCompletionSource<> a, b;
  Task<int> index = engine::WhenAny(a.GetTask(), b.GetTask());
  // The first task to finish decides the outcome even when it was cancelled: the result is a
  // cancellation, not index 1, although the other task could still succeed.
  b.TrySetCanceled();
  EXPECT_EQ(index.Status(), TaskStatus::Canceled);
  // An empty list can have no winner, so the call itself throws, unlike WhenAll, which completes
  // on an empty list.
  EXPECT_THROW((void)engine::WhenAny(std::vector<Task<>>{}), engine::ArgumentException);
}

TEST(TimeoutTest, FailsWithTimeoutOnlyWhenTheTaskIsLate) {
  struct Case {
    float work, limit;
    bool timesOut;
  };
  for (Case c : {Case{0.5f, 0.25f, true}, Case{0.25f, 0.5f, false}}) {
    TestWorld world;
    Task<> t = engine::Timeout(engine::Delay(c.work), c.limit);
    // Both cases step 0.3 s, just past the shorter time. With work 0.5 and limit 0.25 only the
    // limit has passed; with the two swapped only the work is done.
    world.StepSeconds(std::min(c.work, c.limit) + 0.05f);
    ASSERT_TRUE(t.IsCompleted()) << c.work;
    if (c.timesOut) {
      EXPECT_THROW(t.GetResult(), engine::TimeoutException);
    } else {
      EXPECT_NO_THROW(t.GetResult());
    }
    world.StepSeconds(1.0f);  // the loser ends quietly
    EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);
  }
}

TEST(TimeoutTest, ExternalCancellationEndsTheAwaitAtOnce) {
  TestWorld world;
  CancellationTokenSource cts;
  TaskCompletionSource<int> work;
  Task<int> t = engine::AttachExternalCancellation(work.GetTask(), cts.Token());
  // Cancelling completes the attached task inside this call, with no frame stepped and the work
  // still pending. Attaching a token that is already cancelled gives the same status straight
  // away.
  cts.Cancel();
  EXPECT_EQ(t.Status(), TaskStatus::Canceled);
  EXPECT_EQ(engine::AttachExternalCancellation(work.GetTask(), cts.Token()).Status(), TaskStatus::Canceled);

  CancellationTokenSource unused;
  // The earlier cancellations ended only the attached tasks, not the source behind them, so a
  // fresh task from it still delivers 4.
  Task<int> passes = engine::AttachExternalCancellation(work.GetTask(), unused.Token());
  work.TrySetResult(4);
  EXPECT_EQ(passes.GetResult(), 4);
}

// The deadline is first 0.5 s and moves to 0.9 s when re-armed at 0.4 s. The token is therefore
// still live at 0.8 s and cancelled by 0.95 s.
TEST(TimeoutTest, ControllerRearmsOneTimerAndRenewsItsTokenAfterATimeout) {
  TestWorld world;
  engine::TimeoutController controller;
  auto first = controller.Timeout(0.5f);
  world.StepSeconds(0.4f);
  auto second = controller.Timeout(0.5f);  // re-arms: the first token follows the new deadline
  EXPECT_EQ(first, second);
  world.StepSeconds(0.4f);
  EXPECT_FALSE(first.IsCancellationRequested());
  world.StepSeconds(0.15f);
  EXPECT_TRUE(first.IsCancellationRequested());
  EXPECT_TRUE(controller.IsTimeout());
  // A cancelled token can't be used again, so arming after a time-out hands out a new one and
  // clears the time-out flag.
  auto fresh = controller.Timeout(1.0f);
  EXPECT_FALSE(fresh.IsCancellationRequested());
  EXPECT_FALSE(controller.IsTimeout());
  // Reset disarms the timer: 2 s go by, well past the 1 s deadline, and the token stays
  // uncancelled.
  controller.Reset();
  world.StepSeconds(2.0f);
  EXPECT_FALSE(fresh.IsCancellationRequested());
}

// Notes the frame of its last LateUpdate, to tell where in a frame a task came back.
int g_lateUpdateFrame = 0;
class LateProbe : public engine::MonoBehaviour {
 public:
  void LateUpdate() override { g_lateUpdateFrame = engine::Time::FrameCount(); }
};

// The two references are written after suspensions, one of them on the worker, so the caller's
// variables must live until the task completes and should be read only then. LateUpdate has
// already run in this frame exactly when the frame it noted equals the current one.
Task<std::thread::id> HopToPoolAndBack(PlayerLoopTiming timing, std::thread::id& poolThread, bool& afterLateUpdate) {
  co_await engine::SwitchToThreadPool();
  poolThread = std::this_thread::get_id();
  co_await engine::SwitchToMainThread(timing);
  afterLateUpdate = g_lateUpdateFrame == engine::Time::FrameCount();
  co_return std::this_thread::get_id();
}

TEST(ThreadPoolTest, WorkRunsOnAWorkerAndReturnsAtTheChosenTiming) {
  TestWorld world;
  engine::GameObject::Create("late")->AddComponent<LateProbe>();
  for (auto [timing, expectAfterLateUpdate] : {std::pair{PlayerLoopTiming::PostLateUpdate, true},
                                              std::pair{PlayerLoopTiming::Update, false}}) {
    std::thread::id poolThread;
    // Starts as the opposite of the expected value, so the check can't pass unless the coroutine
    // really wrote it.
    bool afterLateUpdate = !expectAfterLateUpdate;
    Task<std::thread::id> t = HopToPoolAndBack(timing, poolThread, afterLateUpdate);
    // The worker needs real time to run; frames are cheap, so step until it has handed back.
    ASSERT_TRUE(world.StepUntil([&] { return t.IsCompleted(); }, 1'000'000));
    EXPECT_EQ(t.GetResult(), std::this_thread::get_id());
    EXPECT_NE(poolThread, std::this_thread::get_id());
    EXPECT_EQ(afterLateUpdate, expectAfterLateUpdate) << static_cast<int>(timing);
  }

  Task<int> run = engine::RunOnThreadPool([] { return 6 * 7; });
  ASSERT_TRUE(world.StepUntil([&] { return run.IsCompleted(); }, 1'000'000));
  EXPECT_EQ(run.GetResult(), 42);
  // The exception leaves the lambda on a worker but is kept in the task, and surfaces on the main
  // thread at GetResult.
  Task<> failing = engine::RunOnThreadPool([] { throw engine::IOException("disk"); });
  ASSERT_TRUE(world.StepUntil([&] { return failing.IsCompleted(); }, 1'000'000));
  EXPECT_THROW(failing.GetResult(), engine::IOException);
}

}  // namespace
