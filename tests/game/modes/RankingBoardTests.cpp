// The mode ranking boards on the shipped board windows: the first page with the play's result,
// paging over the four categories (refused while the board is not ready), scrolling while the axis
// is held, and the three confirm buttons leading to the continue menu.

#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/ui/ScrollRect.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/modes/ModeRankingStates.h"
#include "tests/game/modes/FakeRanking.h"
#include "tests/game/modes/ModeFlowWorld.h"

namespace game {
namespace {

using engine::Key;

// The members are shared pointers so that a test can still read the board state, such as its page
// cycler, after the flow has taken it. The order of set-up counts: the row pool has to exist and
// be filled before Open starts a flow, because the board draws its rows from it.
class RankingBoardTest : public testing::ModeFlowWorld {
 protected:
  testing::FakeRanking ranking;
  std::shared_ptr<ModeARankingState> board = std::make_shared<ModeARankingState>();
  std::shared_ptr<ModeAContinueMenuState> next = std::make_shared<ModeAContinueMenuState>();

  void SetUp() override {
    ModeFlowWorld::SetUp();
    MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey);
    // The numeric ids wire the host's two parents: 2 is IdleRows and 3 is HiddenPages. Both are
    // inactive, so rows parked under them are not shown.
    engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), R"({"objects": [
        {"id": 1, "name": "RankingRowPool", "components": [{"type": "RankingRowPoolHost", "fields": {
          "m_pool": {"m_prefab": {"asset": "prefabs/ui/RankingRow"}, "m_preloadCount": 20},
          "m_idleParent": 2, "m_hiddenParent": 3}}]},
        {"id": 2, "name": "IdleRows", "parent": 1, "active": false},
        {"id": 3, "name": "HiddenPages", "parent": 1, "active": false}]})", "row pool");
    // The pool preloads 20 rows; 25 frames leave time for that before a board asks for rows.
    world.Step(25);
    context->ModeAResult()->SetScore(3456);
  }
  // Waits in two stages: up to 10 frames until the panel exists, then 40 more before a test sends
  // input. The returned reference is good only while the board state shows its view, since leaving
  // the state releases it.
  RankingBoardPanel& Open() {
    RunFlow({board, next}, [this](RootFlow& f) { f.Broadcast<IRankingManager>(&ranking); });
    EXPECT_TRUE(world.StepUntil([] { return engine::FindObjectOfType<RankingBoardPanel>() != nullptr; }, 10));
    world.Step(40);
    return *engine::FindObjectOfType<RankingBoardPanel>();
  }
  static std::string Score(RankingBoardPanel& view) {
    return view.GetGameObject()->GetComponentInChildren<RankingBoardView>(true)->ScoreText()->GetText();
  }
  static int Tab(RankingBoardPanel& view) { return view.Tabs()->Current(); }
  static MenuItem* Arrow(RankingBoardPanel& view, const std::string& name) {
    for (MenuItem* item : view.GetGameObject()->GetComponentsInChildren<MenuItem>(true)) {
      if (item->GetGameObject()->Name() == name) return item;
    }
    // ADD_FAILURE is used because a fatal assertion needs a function returning void. It marks the
    // test as failed and lets the helper go on.
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
  }
};

TEST_F(RankingBoardTest, TheFirstPageShowsThePlaysResultAndPagingWrapsOverTheFourCategories) {
  RankingBoardPanel& view = Open();
  EXPECT_NE(Score(view).find("3456"), std::string::npos);
  EXPECT_EQ(Tab(view), 0);
  EXPECT_EQ(cues, std::vector<std::string>{"Select"});
  std::vector<int> tabs;
  for (int i = 0; i < 4; ++i) {
    Tap(Key::RightArrow);
    tabs.push_back(Tab(view));
    // The fourth tap has already wrapped to index 0, where the own score is shown again, so only
    // the first three pages must lack it.
    if (i < 3) {
      EXPECT_EQ(Score(view).find("3456"), std::string::npos) << "another page shows the own score";
    }
  }
  EXPECT_EQ(tabs, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_NE(Score(view).find("3456"), std::string::npos) << "back at index 0: the play's result again";
  // Left from index 0 wraps to 3; the two clicks then go to 2 and back to 3.
  Tap(Key::LeftArrow);
  EXPECT_EQ(board->Cycler().Index(), 3);
  Arrow(view, "PreviousPage")->HandleSubmitEvent();  // a click pages by the same rules
  EXPECT_EQ(board->Cycler().Index(), 2);
  Arrow(view, "NextPage")->HandleSubmitEvent();
  EXPECT_EQ(board->Cycler().Index(), 3);
  // One cue per page change: four taps right, one left and two clicks make 7.
  EXPECT_EQ(Count("Switch"), 7);
}

TEST_F(RankingBoardTest, ABoardThatIsNotReadyShowsTheFirstPageAndRefusesPaging) {
  // Set before Open, so the board meets a ranking that is not ready from its first frame.
  ranking.ready = false;
  RankingBoardPanel& view = Open();
  EXPECT_NE(Score(view).find("3456"), std::string::npos);
  Tap(Key::RightArrow);
  Tap(Key::LeftArrow);
  Arrow(view, "NextPage")->HandleSubmitEvent();
  EXPECT_EQ(board->Cycler().Index(), 0);
  EXPECT_EQ(Tab(view), 0);
  EXPECT_EQ(Count("Switch"), 0) << "no cue for a refused page";
}

TEST_F(RankingBoardTest, HoldingTheVerticalAxisScrollsEveryFrame) {
  std::vector<RankingEntry> many;
  // Forty rows with scores from 4999 down to 4960 give the list something to scroll.
  for (int i = 1; i <= 40; ++i) many.emplace_back("p" + std::to_string(i), i, 5000 - i, -1);
  // The cache is kept per play result and filled at index 0, the page the board opens on, so it
  // must be seeded before Open.
  ranking.TopEntriesCaches().GetOrCreate(*context->ModeAResult()).Set(0, RankingEntriesResult::Success(many));
  RankingBoardPanel& view = Open();
  engine::ui::ScrollRect* scroll = view.GetGameObject()->GetComponentInChildren<RankingBoardView>(true)->ScrollView();
  const float top = scroll->VerticalNormalizedPosition();
  engine::ScriptedInput::PressKey(Key::DownArrow);
  std::vector<float> positions;
  for (int i = 0; i < 5; ++i) {
    // Sampling after each single frame catches a scroll that moves only on key repeats: two equal
    // neighbours would fail the strict comparison below.
    world.Step(1);
    positions.push_back(scroll->VerticalNormalizedPosition());
  }
  engine::ScriptedInput::ReleaseKey(Key::DownArrow);
  // The reference is taken two frames after the release, so that a last step of the release itself
  // is not counted as unwanted scrolling.
  world.Step(2);
  const float released = scroll->VerticalNormalizedPosition();
  world.Step(3);
  EXPECT_LT(positions.front(), top);
  for (size_t i = 1; i < positions.size(); ++i) EXPECT_LT(positions[i], positions[i - 1]) << "frame " << i;
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), released) << "no scroll once released";
}

TEST_F(RankingBoardTest, EachConfirmButtonLeadsToTheContinueMenu) {
  for (Key key : {Key::Enter, Key::Tab, Key::Escape}) {
    // The three keys share one fixture, so the cues are cleared for each run to be compared with
    // its own two.
    cues.clear();
    Open();
    Tap(key);
    ASSERT_TRUE(world.StepUntil([] { return engine::FindObjectOfType<ContinueMenuPanel>() != nullptr; }, 60));
    EXPECT_EQ(flow->Index(), 1);
    EXPECT_EQ(engine::FindObjectOfType<RankingBoardPanel>(), nullptr) << "the board's view is released";
    EXPECT_EQ(cues, (std::vector<std::string>{"Select", "Select"}));
    flow->Dispose();
    // The wait lets the old menu go before the next round; a leftover ContinueMenuPanel would
    // satisfy the search above before the next key had done anything.
    world.Step(60);
  }
}

}  // namespace
}  // namespace game
