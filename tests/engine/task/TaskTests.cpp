// Task semantics the game's timing relies on: eager start, inline continuation, no suspension on
// completed awaits, detached tasks, member coroutines across destruction, and shutdown with tasks pending.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/task/Tasks.h"
#include "engine/testing/TestWorld.h"

using engine::CancellationTokenSource;
using engine::OperationCanceledException;
using engine::Task;
using engine::TaskCompletionSource;
using engine::TaskStatus;
using engine::testing::TestWorld;

namespace {

// Shared by the coroutines below and the test that reads it, which must clear it first.
std::vector<std::string> g_trace;

// The gate is passed by value, yet every copy stands for the same source: setting the test's own
// copy resumes this one.
Task<> Traced(TaskCompletionSource<> gate) {
  g_trace.push_back("inner start");
  co_await gate.GetTask();
  g_trace.push_back("inner resumed");
}

Task<> Outer(TaskCompletionSource<> gate) {
  g_trace.push_back("outer start");
  co_await Traced(gate);
  g_trace.push_back("outer resumed");
}

TEST(TaskTest, CallRunsToFirstSuspensionAndCompletionResumesAwaiterInline) {
  g_trace.clear();
  TaskCompletionSource<> gate;
  Task<> t = Outer(gate);
  g_trace.push_back("caller");
  // Both start entries precede "caller" because calling Outer runs its body, and the nested
  // Traced, right up to the await on the gate.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"outer start", "inner start", "caller"}));
  EXPECT_EQ(t.Status(), TaskStatus::Pending);
  gate.TrySetResult();
  g_trace.push_back("after set");
  // Both coroutines resumed inside TrySetResult, innermost first.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"outer start", "inner start", "caller", "inner resumed",
                                               "outer resumed", "after set"}));
  EXPECT_EQ(t.Status(), TaskStatus::Succeeded);
}

Task<int> Ready(int v) { co_return v; }

Task<long> SumOfReadyTasks(int n) {
  long sum = 0;
  // Each awaited task is already complete, so the loop carries on in the same frame without a
  // nested resume. With n = 1,000,000 and 1 added per round the sum equals n, which also shows
  // that no round was skipped.
  for (int i = 0; i < n; ++i) sum += co_await Ready(1);
  co_return sum;
}

TEST(TaskTest, AMillionSynchronousAwaitsDoNotGrowTheStack) {
  Task<long> t = SumOfReadyTasks(1'000'000);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), 1'000'000);
}

Task<> AwaitCompleted(bool& reachedEnd) {
  co_await Ready(7);
  co_await Task<>::CompletedTask();
  TaskCompletionSource<int> done;
  done.TrySetResult(3);
  EXPECT_EQ(co_await done.GetTask(), 3);
  reachedEnd = true;
}

TEST(TaskTest, AwaitingCompletedWorkNeverSuspends) {
  // No engine runs here: any suspension would have nowhere to resume.
  bool reachedEnd = false;
  Task<> t = AwaitCompleted(reachedEnd);
  EXPECT_TRUE(reachedEnd);
  EXPECT_TRUE(t.IsCompleted());
}

Task<> Throws() {
  // Yielding first puts the throw in a later step, after the caller has had time to forget, drop
  // or keep the task.
  co_await engine::Yield();
  throw engine::ArgumentException("boom in task");
}

Task<> CancelsItself(engine::CancellationToken token) { co_await engine::Yield(token); }

// Of the four tasks' worth of setup only the two that throw may log: the forgotten one and the
// dropped one. The cancelled one must stay silent, which makes the expected count exactly 2.
TEST(TaskTest, ForgottenTaskLogsItsErrorButNotCancellation) {
  TestWorld world;
  Throws().Forget();
  CancellationTokenSource cts;
  CancelsItself(cts.Token()).Forget();
  cts.Cancel();
  { Task<> dropped = Throws(); }  // dropping without awaiting is a Forget
  world.Step(2);
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 2);
  EXPECT_TRUE(world.HasLog(engine::LogType::Exception, "boom in task"));
}

TEST(TaskTest, FaultsAndCancellationsAreDistinctStatuses) {
  TestWorld world;
  CancellationTokenSource cts;
  Task<> canceled = CancelsItself(cts.Token());
  Task<> faulted = Throws();
  // Both tasks are suspended on a yield here, so the single step below settles them together, one
  // by its token and one by its exception.
  cts.Cancel();
  world.Step();
  EXPECT_EQ(canceled.Status(), TaskStatus::Canceled);
  EXPECT_EQ(faulted.Status(), TaskStatus::Faulted);
  EXPECT_THROW(canceled.GetResult(), OperationCanceledException);
  EXPECT_THROW(faulted.GetResult(), engine::ArgumentException);
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);  // both were observed
}

// A component whose coroutine outlives it; its destructor reports when the memory goes.
bool g_probeFreed = false;
// Copy of the component's own counter, readable by a test after the component has been freed.
int g_probeSteps = 0;

// Run has no token and so depends on the task system noticing that its object was destroyed, while
// RunWithToken is also cancelled through the object's own token. Both count a step only after
// their await, so a count of 0 means the body never went on.
class Probe : public engine::MonoBehaviour {
 public:
  ~Probe() override { g_probeFreed = true; }
  Task<> Run() {
    co_await engine::Yield();
    m_steps += 1;  // member state after the await
    g_probeSteps = m_steps;
  }
  Task<> RunWithToken() {
    co_await engine::DelayFrame(3, engine::PlayerLoopTiming::Update, GetCancellationTokenOnDestroy());
    g_probeSteps = ++m_steps;
  }

 private:
  int m_steps = 0;
};

TEST(TaskTest, MemberCoroutineKeepsObjectAliveAndStopsAfterItsDestruction) {
  TestWorld world;
  for (bool withToken : {false, true}) {
    g_probeFreed = false;
    g_probeSteps = 0;
    auto* go = engine::GameObject::Create("probe");
    Task<> t = withToken ? go->AddComponent<Probe>()->RunWithToken() : go->AddComponent<Probe>()->Run();
    engine::Object::DestroyImmediate(go);
    EXPECT_FALSE(g_probeFreed) << "the suspended coroutine holds the memory";
    // Four frames outlast the three-frame delay, so a coroutine that wrongly went on would have
    // counted a step by now.
    world.Step(4);
    EXPECT_EQ(t.Status(), TaskStatus::Canceled);
    EXPECT_EQ(g_probeSteps, 0) << "nothing after the await ran";
    // Letting go of the last handle frees the coroutine frame, and with it the last reference to
    // the component.
    t = Task<>();
    EXPECT_TRUE(g_probeFreed);
  }
}

// Counterpart to the destroyed case: with the object alive, the same coroutine finishes and counts
// one step.
TEST(TaskTest, MemberCoroutineOfLiveObjectRunsToTheEnd) {
  TestWorld world;
  g_probeSteps = 0;
  auto* go = engine::GameObject::Create("probe");
  Task<> t = go->AddComponent<Probe>()->Run();
  world.Step();
  EXPECT_EQ(t.Status(), TaskStatus::Succeeded);
  EXPECT_EQ(g_probeSteps, 1);
}

// The frame owns its copy of the source. Rethrowing after setting the flag lets the task itself
// end as cancelled rather than as a success.
Task<> WaitsForever(TaskCompletionSource<> never, bool& sawCancel) {
  try {
    co_await never.GetTask();
  } catch (const OperationCanceledException&) {
    sawCancel = true;
    throw;
  }
}

// Swallows the cancellation that breaks its endless loop, then starts another wait, so shutdown
// also has to cope with a task that tries to carry on.
Task<> YieldsForever(bool& sawCancel) {
  try {
    for (;;) co_await engine::Yield(engine::PlayerLoopTiming::PostLateUpdate);
  } catch (const OperationCanceledException&) {
    sawCancel = true;
  }
  // Waiting again while the engine stops fails at once.
  co_await engine::NextFrame();
}

// The flags and the held task are declared outside the block because the world's destructor does
// the unwinding: the coroutines write to the flags then, and the held task is inspected
// afterwards.
TEST(TaskTest, StoppingTheEngineUnwindsEverySuspendedTask) {
  bool sawQueueCancel = false, sawSourceCancel = false;
  Task<> held;
  {
    TestWorld world;
    YieldsForever(sawQueueCancel).Forget();
    WaitsForever(TaskCompletionSource<>(), sawSourceCancel).Forget();
    held = engine::Delay(100.0f);
    auto* go = engine::GameObject::Create("probe");
    go->AddComponent<Probe>()->RunWithToken().Forget();
    world.Step(2);
    EXPECT_FALSE(held.IsCompleted());
  }
  EXPECT_TRUE(sawQueueCancel);
  EXPECT_TRUE(sawSourceCancel);
  EXPECT_EQ(held.Status(), TaskStatus::Canceled);
  // LeakSanitizer checks that no frame is left behind.
}

TEST(TaskTest, AwaitingTheSameTaskTwiceIsRejected) {
  TestWorld world;
  TaskCompletionSource<> gate;
  Task<> shared = gate.GetTask();
  // The task is taken by reference so that both calls await the very same one. The first becomes
  // its awaiter; the second faults at once, without disturbing the first, which still succeeds
  // when the gate opens.
  auto first = [](Task<>& t) -> Task<> { co_await t; };
  Task<> a = first(shared);
  Task<> b = first(shared);
  EXPECT_EQ(b.Status(), TaskStatus::Faulted);
  EXPECT_THROW(b.GetResult(), engine::InvalidOperationException);
  gate.TrySetResult();
  EXPECT_EQ(a.Status(), TaskStatus::Succeeded);
}

}  // namespace

namespace {

// Work that a later shutdown hook starts, after the task queues have stopped, still ends at once.
TEST(TaskTest, WaitsStartedWhileTheEngineStopsFailAtOnce) {
  bool yieldFailed = false, sourceFailed = false;
  // The coroutine reaches the flags through the lambda's captures, so the lambda has to outlive
  // it. Declared outside the block, it is still there when the shutdown hook calls it.
  auto late = [&]() -> Task<> {
    try {
      co_await engine::Yield();
    } catch (const OperationCanceledException&) {
      yieldFailed = true;
    }
    try {
      // Nobody else holds this source, so nothing could ever set it; only the stopping engine can
      // end the wait.
      co_await TaskCompletionSource<>().GetTask();
    } catch (const OperationCanceledException&) {
      sourceFailed = true;
    }
  };
  {
    TestWorld world;
    // Hooks run newest first: this one runs after the queues' own hook, registered below.
    world.GetEngine().AddShutdownHook([&] { late().Forget(); });
    engine::NextFrame().await_ready();  // hooks the queues into this engine
    // Leaves one task suspended, so the queues still hold work when the world is destroyed.
    CancelsItself(engine::CancellationToken()).Forget();
  }
  EXPECT_TRUE(yieldFailed);
  EXPECT_TRUE(sourceFailed);
  // Outside play a completion source works as before.
  TaskCompletionSource<int> outside;
  Task<int> t = outside.GetTask();
  outside.TrySetResult(2);
  EXPECT_EQ(t.GetResult(), 2);
}

}  // namespace
