// The ranking submission and the ranking result window: where each outcome of the ranking calls
// leads, what is recorded and uploaded, the retry after a time-out, and the result window's input.

#include <gtest/gtest.h>


#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "game/modes/RankingSubmitState.h"
#include "tests/game/modes/FakeRanking.h"
#include "tests/game/modes/ModeFlowWorld.h"

namespace game {
namespace {

using engine::Key;
using testing::FakeRanking;

// The board that follows the submission: counts its runs and ends the test's flow.
class BoardProbe final : public RootFlowState {
 public:
  engine::Task<> RunAsync(engine::CancellationToken) override {
    ++runs;
    Flow()->Finish();
    co_return;
  }
  int runs = 0;
};

using Submit = RankingSubmitState<BoardProbe>;
using Result = RankingResultState<BoardProbe>;
using Dialog = ChoiceDialogState<Submit, BoardProbe>;

// Submit, result and board outlive a single flow: tests that loop start a new flow around the same
// objects, so they reset the run count, the cues and the recorded flag themselves.
class RankingSubmitTest : public testing::ModeFlowWorld {
 protected:
  FakeRanking ranking;
  std::shared_ptr<Submit> submit;
  std::shared_ptr<Result> result = std::make_shared<Result>();
  std::shared_ptr<BoardProbe> board = std::make_shared<BoardProbe>();
  int submitRuns = 0;

  void SetUp() override {
    ModeFlowWorld::SetUp();
    context->ModeAResult()->SetScore(1200);
    FlowSharedData& shared = *context->SharedData();
    // Three different values, so that the upload details {7, 2, 19} also prove their order:
    // throws, minutes, saved entry.
    shared.ThrowCount = 7;
    shared.MinutesPlayed = 2;
    shared.SavedEntryValue = 19;
    // Created here and not in an initialiser, because the context's play result is taken only
    // after the base set-up has run.
    submit = std::make_shared<Submit>(context->ModeAResult());
  }
  void Start() {
    RunFlow({submit, result, std::make_shared<Dialog>(), board}, [this](RootFlow& f) { f.Broadcast<IRankingManager>(&ranking); });
  }
  // Tells only that the run has ended, not how; a failed run shows itself when GetResult is
  // called, which throws its exception.
  bool Finished(int frames = 300) { return world.StepUntil([&] { return run->IsCompleted(); }, frames); }
};

TEST_F(RankingSubmitTest, EachOutcomeLeadsToItsState) {
  struct Case {
    const char* name;
    // The own-entry results handed out by successive fetches: the first is the state before the
    // upload, the second the one after it.
    std::vector<RankingEntriesResult> own;
    RankingStatus upload;
    RankingStatus top;
    bool resultWindow;
    // Counts upload calls whatever their status, so the row whose upload answers NotInitialized
    // still expects 1.
    int uploads;
  };
  // Only the second row opens the result window: the play scored 1200, and the first category goes
  // from 900 to 1200 between the two fetches while the others stay at 5000. The remaining rows go
  // to the board without a key press.
  const Case cases[] = {
      {"no own entry beaten: nothing uploaded, no improvement", {FakeRanking::Own(5000, 5000, 5000)}, RankingStatus::None,
       RankingStatus::Success, false, 1},
      {"one category improved", {FakeRanking::Own(900, 5000, 5000), FakeRanking::Own(1200, 5000, 5000)},
       RankingStatus::Success, RankingStatus::Success, true, 1},
      {"not initialised at the first fetch", {FakeRanking::Status(RankingStatus::NotInitialized)}, RankingStatus::Success,
       RankingStatus::Success, false, 0},
      {"not initialised at the upload", {FakeRanking::Own(900, 900, 900)}, RankingStatus::NotInitialized,
       RankingStatus::Success, false, 1},
      {"not initialised at the top fetch", {FakeRanking::Own(900, 900, 900), FakeRanking::Own(1200, 1200, 1200)},
       RankingStatus::Success, RankingStatus::NotInitialized, false, 1},
      {"failed after the upload", {FakeRanking::Own(900, 900, 900), FakeRanking::Status(RankingStatus::Failed)},
       RankingStatus::Success, RankingStatus::Success, false, 1},
      {"an own-entry list shorter than the categories",
       {FakeRanking::Own(900, 900, 900), RankingEntriesResult::Success({RankingEntry("me", 1, 1200, 0)})},
       RankingStatus::Success, RankingStatus::Success, false, 1},
      {"offline: nothing fetched, nothing uploaded", {RankingEntriesResult{}}, RankingStatus::None, RankingStatus::None,
       false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning a fresh fake clears the recorded calls and keeps the object's address, which Start
    // hands to each flow.
    ranking = FakeRanking();
    ranking.own.assign(c.own.begin(), c.own.end());
    ranking.uploadStatus = c.upload;
    ranking.topStatus = c.top;
    // Cleared for each case, because each one expects its own local entry of 1200.
    context->SharedData()->ScoreRecorded = false;
    board->runs = 0;
    cues.clear();
    Start();
    if (c.resultWindow) {
      ASSERT_TRUE(world.StepUntil([] { return engine::FindObjectOfType<MenuPageB>() != nullptr; }, 120));
      // Each entry holds the category, whether it improved, and the rank. Categories that did not
      // improve stay in the list with false, here 2 and 3.
      EXPECT_EQ(result->Results(), (std::vector<RankingCategoryResult>{{1, true, 5}, {2, false, 6}, {3, false, 7}}));
      world.Step(40);
      Tap(Key::Enter);
    }
    ASSERT_TRUE(Finished());
    // Throws if the run failed, so a flow that ended by an exception cannot pass as one that
    // reached the board.
    run->GetResult();
    EXPECT_EQ(board->runs, 1);
    EXPECT_EQ(ranking.localAdds, std::vector<int32_t>{1200});
    EXPECT_EQ(ranking.localExtras, std::vector<int32_t>{19}) << "the top kind's object is the local entry's extra";
    EXPECT_EQ(static_cast<int>(ranking.uploads.size()), c.uploads);
    // The details exist only if an upload was made; the case that stops at the first fetch has
    // none to compare.
    if (c.uploads) {
      EXPECT_EQ(ranking.lastDetails, (std::vector<int32_t>{7, 2, 19}));
    }
    EXPECT_EQ(Count("ScreenCueB"), c.resultWindow ? 1 : 0);
    EXPECT_EQ(engine::FindObjectOfType<LoadingView>(), nullptr) << "the loading view is released";
    EXPECT_EQ(engine::FindObjectOfType<MenuPageB>(), nullptr);
    flow->Dispose();
  }
}

TEST_F(RankingSubmitTest, ATimeOutOffersARetryThatRecordsTheScoreOnce) {
  // The first result times out before the upload. The retry takes the second before its upload and
  // the third after it. Both hold 900, so nothing counts as improved, no result window opens and
  // the run ends without another key.
  ranking.own = {FakeRanking::Status(RankingStatus::TimedOut), FakeRanking::Own(900, 900, 900), FakeRanking::Own(900, 900, 900)};
  Start();
  ASSERT_TRUE(world.StepUntil([] { return engine::FindObjectOfType<MenuPageA>() != nullptr; }, 120)) << "the choice dialog";
  EXPECT_TRUE(ranking.uploads.empty()) << "nothing uploaded before the time-out";
  EXPECT_EQ(ranking.localAdds.size(), 1u) << "the local ranking has the score already";
  world.Step(40);
  Tap(Key::Escape);  // try again
  ASSERT_TRUE(Finished());
  EXPECT_EQ(board->runs, 1);
  EXPECT_EQ(ranking.localAdds.size(), 1u) << "the retry records nothing more locally";
  EXPECT_EQ(ranking.uploads.size(), 1u);
  // One fetch before the time-out and two in the retry.
  EXPECT_EQ(ranking.ownFetches, 3);
}

TEST_F(RankingSubmitTest, TheResultWindowShowsTheImprovedRanksAndEitherConfirmLeaves) {
  for (Key confirm : {Key::Enter, Key::Tab}) {
    ranking = FakeRanking();
    // Categories one and two rise from 900 to 1200 and the third stays at 5000. The ranks start at
    // 3, so the window should list ranks 3 and 4 and leave the third category out.
    ranking.own = {FakeRanking::Own(900, 900, 5000, 3), FakeRanking::Own(1200, 1200, 5000, 3)};
    context->SharedData()->ScoreRecorded = false;
    board->runs = 0;
    cues.clear();
    Start();
    ASSERT_TRUE(world.StepUntil([] { return engine::FindObjectOfType<MenuPageB>() != nullptr; }, 120));
    world.Step(40);
    auto* page = engine::FindObjectOfType<MenuPageB>();
    std::vector<std::string> shown;
    for (auto* text : page->GetGameObject()->GetComponentsInChildren<engine::ui::Text>()) {
      // Labels that are not active in the hierarchy are skipped, and the word "rank" separates the
      // rank lines from the title and the button text.
      if (text->GetGameObject()->ActiveInHierarchy() && text->GetText().find("rank") != std::string::npos) shown.push_back(text->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"All-time board: rank 3", "Season board 1: rank 4"}));
    Tap(Key::UpArrow);
    EXPECT_EQ(Count("Switch"), 1);
    EXPECT_TRUE(flow->IsRunning()) << "the axis only re-selects";
    Tap(confirm);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(board->runs, 1);
    // The whole sequence is compared, so an extra cue or a changed order fails too; Switch comes
    // from the axis tap and Decide from the confirm.
    EXPECT_EQ(cues, (std::vector<std::string>{"ScreenCueB", "ScreenCueA", "Switch", "Decide"}));
    flow->Dispose();
  }
}

}  // namespace
}  // namespace game
