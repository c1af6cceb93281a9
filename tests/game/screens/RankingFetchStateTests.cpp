// The ranking fetch between the main menu and the board: the 20-second cooldown, a time-out on the
// second board after the first succeeded, the failures that keep the cooldown, and where each
// status leads, with the loading view opened and released on every visit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/ChoiceDialogState.h"
#include "game/screens/RankingFetchState.h"
#include "game/screens/RankingScreen.h"
#include "engine/core/SceneManager.h"
#include "game/services/ranking/IRankingCacheView.h"
#include "game/ui/AnimatedPanels.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game {
namespace {

using screentest::FakeRankings;
using screentest::ScreenStart;

// Steps the fetch state in a test world where FakeRankings answers from a script and logs each
// call in order. Fetch runs the fetch alone and gives its status, while RunOnce runs the whole
// state and gives the index it asked the flow for. Both use the one state made in SetUp, so the
// cooldown carries over from call to call until a test resets it or steps past it. The fake is
// broadcast to the flow before a test starts a fetch.
class RankingFetchStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start = std::make_unique<ScreenStart>(dir.Path());
    start->context.m_modeA = std::make_shared<ModeAPlayResult>(nullptr);
    start->context.m_modeB = std::make_shared<ModeBPlayResult>(nullptr);
    rankings.boardA = start->context.m_modeA.get();
    fetch = std::make_shared<RankingFetchState>();
    // The order fixes the indices RunOnce returns: 0 the fetch, 1 the dialog, 2 the board, 3 the
    // menu.
    start->flow = RootFlow::Create(&start->context, {fetch, std::make_shared<ChoiceDialogState<RankingFetchState, RankingScreen>>(),
                                                     std::make_shared<RankingScreen>(), std::make_shared<screentest::MenuStandIn>()});
    start->flow->Broadcast<IRankingManager>(&rankings);
  }
  RankingStatus Fetch() {
    engine::Task<RankingStatus> task = fetch->FetchAsync({});
    EXPECT_TRUE(start->world.StepUntil([&] { return task.IsCompleted(); }, 5));
    return task.GetResult();
  }
  // Runs the state alone and answers which state it asked for.
  int RunOnce() {
    bool seen = false;
    start->flow->Interrupt();  // the state's own request is then the one that counts
    engine::CancellationTokenSource stop;
    engine::Task<> run = fetch->RunAsync(stop.Token());
    // Single frames with a look after each one, because the loading view is gone again by the end
    // and a check after the run would miss it.
    for (int i = 0; i < 60 && !run.IsCompleted(); ++i) {
      start->world.Step(1);
      if (!engine::FindObjectsOfType<LoadingView>(true).empty()) seen = true;
    }
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.Status(), engine::TaskStatus::Succeeded);
    // Counted once per run, however many frames showed the view.
    if (seen) ++loadsSeen;
    return start->flow->Index();
  }

  // Declared before the start, so it is destroyed after it and the folder outlives the start.
  savetest::TempDir dir;
  std::unique_ptr<ScreenStart> start;
  FakeRankings rankings;
  std::shared_ptr<RankingFetchState> fetch;
  int loadsSeen = 0;
};

TEST_F(RankingFetchStateTest, ASecondVisitWithinTwentySecondsCallsNothingAndReadsTheCaches) {
  EXPECT_EQ(Fetch(), RankingStatus::Success);
  EXPECT_EQ(rankings.calls, (std::vector<std::string>{"A local", "B local", "A own", "A top", "B own", "B top"}));
  rankings.calls.clear();
  // 19.5 seconds stay inside the cooldown of 20; the 1.0 added further down makes 20.5 and ends
  // it.
  start->world.StepSeconds(19.5f);
  EXPECT_EQ(Fetch(), RankingStatus::Success);
  rankings.readyB = false;
  EXPECT_EQ(Fetch(), RankingStatus::Failed) << "a board whose cache failed";
  EXPECT_TRUE(rankings.calls.empty());
  start->world.StepSeconds(1.0f);
  EXPECT_EQ(Fetch(), RankingStatus::Success) << "the cooldown ran out: a new fetch";
  EXPECT_EQ(rankings.calls.size(), 6u);
}

TEST_F(RankingFetchStateTest, BTimingOutAfterASucceededClearsTheCooldown) {
  // The local calls take no script entry: the two successes go to "A own" and "A top", the
  // time-out to "B own", so "B top" is not called.
  rankings.script = {RankingStatus::Success, RankingStatus::Success, RankingStatus::TimedOut};
  EXPECT_EQ(Fetch(), RankingStatus::TimedOut);
  EXPECT_EQ(rankings.calls, (std::vector<std::string>{"A local", "B local", "A own", "A top", "B own"}));
  EXPECT_FALSE(fetch->Cooldown().IsRunning()) << "a retry fetches at once";
  rankings.calls.clear();
  EXPECT_EQ(Fetch(), RankingStatus::Success);
  // Six calls mean that board A is fetched again too, although it had succeeded.
  EXPECT_EQ(rankings.calls.size(), 6u);
}

TEST_F(RankingFetchStateTest, OtherFailuresStopTheFetchAndKeepTheCooldown) {
  for (RankingStatus failure : {RankingStatus::Failed, RankingStatus::NotInitialized, RankingStatus::ReadError}) {
    SCOPED_TRACE(static_cast<int>(failure));
    // Without the reset, the second and third failures would fall into the cooldown kept by the
    // one before, and nothing would be called.
    fetch->Cooldown().Reset();
    rankings.calls.clear();
    rankings.script = {RankingStatus::Success, failure};
    EXPECT_EQ(Fetch(), failure);
    EXPECT_EQ(rankings.calls.back(), "A top") << "nothing after the failed call";
    EXPECT_TRUE(fetch->Cooldown().IsRunning());
  }
}

TEST_F(RankingFetchStateTest, OnlyATimeOutLeadsToTheDialogAndTheLoadingViewComesAndGoesEveryVisit) {
  struct Case {
    RankingStatus status;
    int index;  // 1 the dialog, 2 the board
  };
  int visits = 0;
  for (const Case& c : {Case{RankingStatus::TimedOut, 1}, Case{RankingStatus::Failed, 2}, Case{RankingStatus::None, 2},
                        Case{RankingStatus::Success, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.status));
    fetch->Cooldown().Reset();
    // The single entry answers "A own", the first call that reads the script.
    rankings.script = {c.status};
    EXPECT_EQ(RunOnce(), c.index);
    EXPECT_EQ(loadsSeen, ++visits);
    start->world.Step(1);
    EXPECT_TRUE(engine::FindObjectsOfType<LoadingView>(true).empty()) << "released";
  }
  // The last case left the cooldown running, and with no reset here the next visit goes to the
  // board without a call.
  EXPECT_TRUE(fetch->Cooldown().IsRunning());
  rankings.calls.clear();
  EXPECT_EQ(RunOnce(), 2) << "nothing fetched: still the board";
  EXPECT_TRUE(rankings.calls.empty());
}

}  // namespace
}  // namespace game
