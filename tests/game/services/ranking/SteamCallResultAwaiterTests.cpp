// The call-result awaiter over the store stand-in, with the client host pumping, and the call
// time-out it takes its tokens from.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/steamworks/SteamUserStats.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/services/ranking/CallTimeout.h"
#include "game/services/ranking/LeaderboardClientBase.h"
#include "game/services/ranking/SteamCallResultAwaiter.h"
#include "game/services/ranking/SteamCallResultBase.h"
#include "game/services/steam/SteamClientHost.h"

namespace game {
namespace {

namespace sw = engine::steamworks;
namespace st = engine::steamworks::testing;
using engine::testing::TestWorld;

// A converted find result, as the leaderboard client makes them.
struct Found : SteamCallResultBase<sw::SteamLeaderboard_t> {
  using SteamCallResultBase::SteamCallResultBase;
};

// The 5 given to the base reaches its CallTimeout, which the last test reads back as a maximum of
// 5.0 seconds. Each find made through the fixture shares this one client and so its time-out.
class TestClient final : public LeaderboardClientBase {
 public:
  TestClient() : LeaderboardClientBase(5) {}
};

class SteamCallResultAwaiterTest : public ::testing::Test {
 protected:
  // The app with its one board is set before the client host is asked for. A fatal failure here
  // keeps the test body from running.
  void SetUp() override {
    st::SetApp(engine::Json::parse(R"({"app_id": 1, "leaderboards": [{"name": "High"}]})"));
    ASSERT_TRUE(SteamClientHost::Initialized());
  }

  engine::Task<Found> Find(const char* name, engine::CancellationToken token = {}) {
    return FindCall(sw::SteamAPI_ISteamUserStats_FindLeaderboard(name), token);
  }
  engine::Task<Found> FindCall(sw::SteamAPICall_t call, engine::CancellationToken token = {}) {
    // The converter captures the fixture, so a pending call must not outlive it. Success needs
    // both a set found flag and no IO failure, so either fault yields a Found that says no.
    return AwaitCallResultAsync<sw::LeaderboardFindResult_t, Found>(
        *client.Timeout, call,
        [this](const sw::LeaderboardFindResult_t& r, bool io) {
          // Counting the conversions lets a test tell a result that was dropped from one that was
          // delivered.
          ++conversions;
          return Found(r.m_hSteamLeaderboard, !io && r.m_bLeaderboardFound != 0);
        },
        token);
  }

  // Members are built in this order and destroyed in reverse, so the world exists before the
  // client and outlives it.
  TestWorld world;
  TestClient client;
  int conversions = 0;
};

TEST_F(SteamCallResultAwaiterTest, AResultCompletesTheTaskEvenWithAnIoFailure) {
  engine::Task<Found> found = Find("High");
  EXPECT_FALSE(found.IsCompleted()) << "never within the call";
  world.Step();
  ASSERT_TRUE(found.IsCompleted());
  EXPECT_TRUE(found.GetResult().Success);
  EXPECT_NE(found.GetResult().Value, 0u);

  // The result now arrives with its IO flag set. The converter still runs and returns a Found with
  // Success false, so the task itself succeeds.
  st::SetFaults("find=io-fail");
  engine::Task<Found> failed = Find("High");
  world.Step();
  ASSERT_EQ(failed.Status(), engine::TaskStatus::Succeeded) << "an IO failure is a value, not an error";
  EXPECT_FALSE(failed.GetResult().Success);
}

TEST_F(SteamCallResultAwaiterTest, NoResultTimesOutAfterFiveSecondsAndALateOneIsDropped) {
  st::SetFaults("find=delay:400");  // about 6.7 s at 60 frames a second
  engine::Task<Found> late = Find("High");
  // 4.9 s and then 0.2 s more put the two checks on either side of the five-second limit.
  world.StepSeconds(4.9f);
  EXPECT_FALSE(late.IsCompleted());
  world.StepSeconds(0.2f);
  ASSERT_TRUE(late.IsCompleted());
  // A try block rather than EXPECT_THROW, because the message is compared as well as the type.
  try {
    late.GetResult();
    FAIL() << "no time-out";
  } catch (const engine::TimeoutException& e) {
    EXPECT_EQ(std::string(e.what()), SteamCallTimeoutMessage);
  }
  // This brings the clock to 8.1 s, past the 6.7 s at which the delayed result is due, so it
  // arrives for a task that has already ended.
  world.StepSeconds(3.0f);
  EXPECT_EQ(st::PendingResults(), 0) << "the result came";
  EXPECT_EQ(conversions, 0) << "and was dropped";
}

TEST_F(SteamCallResultAwaiterTest, TheInvalidHandleTimesOutAfterTheCallTimeout) {
  // An invalid handle is not turned down at once: the task waits the same five seconds as a call
  // whose result is missing.
  engine::Task<Found> invalid = FindCall(sw::k_uAPICallInvalid);
  world.StepSeconds(4.9f);
  EXPECT_FALSE(invalid.IsCompleted());
  world.StepSeconds(0.2f);
  EXPECT_THROW(invalid.GetResult(), engine::TimeoutException);
}

TEST_F(SteamCallResultAwaiterTest, TheCallersCancellationWinsOverTheTimeOut) {
  st::SetFaults("find=silent");
  engine::CancellationTokenSource caller;
  engine::Task<Found> call = Find("High", caller.Token());
  world.StepSeconds(1.0f);
  // Cancelling completes the task inside this call, as no world step comes before the next check.
  // The caller then sees a cancellation, not a time-out.
  caller.Cancel();
  ASSERT_TRUE(call.IsCompleted());
  EXPECT_THROW(call.GetResult(), engine::OperationCanceledException);

  engine::CancellationTokenSource already;
  already.Cancel();
  engine::Task<Found> pre = Find("High", already.Token());
  ASSERT_TRUE(pre.IsCompleted()) << "a cancelled caller ends at once";
  EXPECT_THROW(pre.GetResult(), engine::OperationCanceledException);
}

TEST_F(SteamCallResultAwaiterTest, AResultForACancelledCallerIsNotConverted) {
  engine::CancellationTokenSource caller;
  int converted = 0;
  // The awaiter is built by hand, without a store call, so the test itself can deliver a result
  // after the cancellation.
  SteamCallResultAwaiter<sw::LeaderboardFindResult_t, Found> awaiter(
      caller.Token(), [&](const sw::LeaderboardFindResult_t&, bool) {
        ++converted;
        return Found(true);
      });
  engine::Task<Found> task = awaiter.GetTask();
  caller.Cancel();
  awaiter.OnCallCompleted(sw::LeaderboardFindResult_t{}, false);
  EXPECT_EQ(converted, 0);
  EXPECT_EQ(task.Status(), engine::TaskStatus::Canceled);
}

TEST_F(SteamCallResultAwaiterTest, OneTimerPerClientALaterCallPushesBackTheDeadline) {
  st::SetFaults("find=silent");
  // The first call starts at 0 s with its deadline at 5 s. The second, at 3 s, moves the shared
  // deadline to 8 s, so at 7 s neither has ended and at 8.1 s both have.
  engine::Task<Found> first = Find("High");
  world.StepSeconds(3.0f);
  engine::Task<Found> second = Find("High");
  world.StepSeconds(4.0f);
  EXPECT_FALSE(first.IsCompleted()) << "the second call re-armed the client's timer";
  world.StepSeconds(1.1f);
  EXPECT_THROW(first.GetResult(), engine::TimeoutException);
  EXPECT_THROW(second.GetResult(), engine::TimeoutException);
}

TEST(CallTimeoutTest, SecondsAreClampedToTenAndTokensToTheMaximum) {
  TestWorld world;
  CallTimeout timeout(25);
  // The limit is kept within 0 to 10: 25 becomes 10 and -3 becomes 0.
  EXPECT_EQ(timeout.MaxSeconds(), 10.0);
  EXPECT_EQ(CallTimeout(-3).MaxSeconds(), 0.0);
  EXPECT_EQ(TestClient().Timeout->MaxSeconds(), 5.0);

  engine::CancellationToken thirty = timeout.CreateToken(30);
  world.StepSeconds(9.9f);
  EXPECT_FALSE(thirty.IsCancellationRequested());
  world.StepSeconds(0.2f);
  EXPECT_TRUE(thirty.IsCancellationRequested()) << "30 arms 10 s";

  engine::CancellationToken none = timeout.CreateToken(-1);
  // A zero-second token is looked at after one step, which lets the timer run.
  world.Step();
  EXPECT_TRUE(none.IsCancellationRequested()) << "-1 arms 0 s";

  engine::CancellationTokenSource caller;
  engine::CancellationToken linked = timeout.CreateLinkedToken(caller.Token());
  EXPECT_FALSE(linked.IsCancellationRequested());
  // The linked token follows its caller at once, without a world step.
  caller.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  timeout.Dispose();
  EXPECT_THROW(timeout.CreateToken(1), engine::InvalidOperationException);
}

}  // namespace
}  // namespace game
