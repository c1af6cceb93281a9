// The front end's ranking board on the shipped window: the first page whatever the caches hold,
// paging refused while a board's caches failed, the four-category cycle both ways, the back button
// whatever is selected, the input gate, and the view chosen by the mode-B switch (a missing row
// counts as off).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "game/screens/RankingScreen.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game {
namespace {

using engine::Key;
using screentest::FakeRankings;
using screentest::ScreenStart;

// Opens the ranking screen in a small flow, presses keys and reads back the page index, the sound
// cues and the view object. Open prepares what the screen needs before the flow runs: the row pool
// scene, the master data with or without the switch row, and the broadcast rankings. It returns
// once a view exists, but keys count only after the input gate, so tests that page call PastGate
// first. FakeRankings must be set up before Open if a board is to fail from the start.
constexpr const char* RowPoolScene = R"({"objects": [
  {"id": 1, "name": "RankingRowPool", "components": [{"type": "RankingRowPoolHost", "fields": {
     "m_pool": {"m_prefab": {"asset": "prefabs/ui/RankingRow"}, "m_preloadCount": 2}, "m_idleParent": 2, "m_hiddenParent": 3}}]},
  {"id": 2, "name": "IdleRows", "parent": 1, "active": false},
  {"id": 3, "name": "HiddenPages", "parent": 1, "active": false}]})";

// Missing means no row at all, while Off is a row that holds false.
enum class Switch { On, Off, Missing };

class RankingScreenTest : public ::testing::Test {
 protected:
  void Open(Switch modeB = Switch::On) {
    start = std::make_unique<ScreenStart>(dir.Path());
    // The parents 2 and 3 named in the pool's fields are the ids of the two inactive child objects
    // in the same scene.
    engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), RowPoolScene, "row pool");
    MasterDatabaseBuilder builder;
    if (modeB != Switch::Missing) builder.Append<FeatureSwitchMaster>({FeatureSwitchMaster("mode_b", "", modeB == Switch::On)});
    MasterDataStore::Instance().Load(builder.Build());
    start->context.m_modeA = std::make_shared<ModeAPlayResult>(nullptr);
    start->context.m_modeB = std::make_shared<ModeBPlayResult>(nullptr);
    rankings.boardA = start->context.m_modeA.get();
    screen = std::make_shared<RankingScreen>();
    start->Make(screen).Broadcast<IRankingManager>(&rankings);
    start->SoundObserver([this](std::string_view cue) { cues.emplace_back(cue); });
    start->Run();
    ASSERT_TRUE(start->world.StepUntil([&] { return View() != nullptr; }, 10));
  }
  // Null while no view exists, which the tests use to wait for the opening and to check the
  // release. Both view prefabs carry this component.
  DualRankingBoardPanel* View() const { return engine::FindObjectOfType<DualRankingBoardPanel>(true); }
  int Page() const { return screen->Cycler().Index(); }
  int Count(const std::string& cue) const { return static_cast<int>(std::count(cues.begin(), cues.end(), cue)); }
  // One second is well past the half second in which input is ignored.
  void PastGate() { start->world.StepSeconds(1.0f); }

  savetest::TempDir dir;
  std::unique_ptr<ScreenStart> start;
  FakeRankings rankings;
  std::shared_ptr<RankingScreen> screen;
  std::vector<std::string> cues;
};

TEST_F(RankingScreenTest, AFailedBoardShowsTheFirstPageAndRefusesPaging) {
  rankings.readyB = false;
  Open();
  PastGate();
  EXPECT_EQ(Page(), 0);
  // Both directions are tried, since an accepted key would show page 1 or page 3.
  start->Press(Key::RightArrow);
  start->Press(Key::LeftArrow);
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(Count("Switch"), 0) << "a refused page plays no cue";
  EXPECT_FALSE(View()->Content()->ActiveSelf()) << "the window hides its content for a failed board";
}

TEST_F(RankingScreenTest, PagesCycleThroughTheFourCategoriesBothWays) {
  Open();
  start->Press(Key::RightArrow);
  EXPECT_EQ(Page(), 0) << "input is read from half a second after the open";
  PastGate();
  std::vector<int> pages;
  // From page 0 four steps give 1, 2, 3 and then 0 again, because the index wraps after the fourth
  // category.
  for (int i = 0; i < 4; ++i) {
    start->Press(Key::RightArrow);
    pages.push_back(Page());
  }
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 0}));
  start->Press(Key::LeftArrow);
  EXPECT_EQ(Page(), 3) << "left of the first category is the last";
  // Four steps right and one left; the key pressed before the gate opened played no cue.
  EXPECT_EQ(Count("Switch"), 5);
}

TEST_F(RankingScreenTest, CancelSubmitsTheBackEntryAndEveryVisitStartsOnTheFirstPage) {
  Open();
  PastGate();
  // Leaving page 0 first is what makes the last check count: a kept index would show 1 on the
  // second visit.
  start->Press(Key::RightArrow);
  ASSERT_EQ(Page(), 1);
  start->Press(Key::Escape);
  ASSERT_TRUE(start->StepUntilDone());
  EXPECT_EQ(Count("Decide"), 1);
  EXPECT_EQ(View(), nullptr) << "released";
  start->flow->Dispose();  // a second visit of the same state object
  // The new flow needs its own broadcast before it runs, because the first one went to the old
  // flow.
  start->Make(screen).Broadcast<IRankingManager>(&rankings);
  start->Run();
  ASSERT_TRUE(start->world.StepUntil([&] { return View() != nullptr; }, 10));
  EXPECT_EQ(Page(), 0);
}

TEST_F(RankingScreenTest, TheModeBSwitchPicksTheView) {
  struct Case {
    Switch modeB;
    const char* view;
  };
  for (const Case& c : {Case{Switch::On, "Ranking(Clone)"}, Case{Switch::Off, "RankingAlt(Clone)"},
                        Case{Switch::Missing, "RankingAlt(Clone)"}}) {
    SCOPED_TRACE(c.view);
    Open(c.modeB);
    EXPECT_EQ(View()->GetGameObject()->Name(), c.view);
    // Ends this start before the next Open, which would otherwise build the new one while the old
    // one still lives.
    start.reset();
  }
}

}  // namespace
}  // namespace game
