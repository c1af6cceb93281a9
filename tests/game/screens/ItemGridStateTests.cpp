// The item grid on the shipped views, reached from the extras menu: input waits 0.5 s into each
// visit, held directions repeat, confirm plays the object's voice cue and fires its display
// animation, and the back button and the back entry return to the extras menu (Decide after the
// change is asked for). Every visit starts afresh, also the second one in a row.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/audio/SoundApi.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/screens/FrontEndScreens.h"
#include "game/ui/DisplayStage.h"
#include "game/ui/PlatformTextTables.h"
#include "tests/game/screens/ItemScreenTestSupport.h"

namespace game {
namespace {

using engine::Key;
using screentest::ScreenStart;

class ItemGridTest : public screentest::ItemScreenTest<ItemGridState> {
 protected:
  void SetUp() override {
    ItemScreenTest::SetUp();
    if (HasFatalFailure()) return;
    start->Run();
    start->world.StepSeconds(1.0f);
  }

  // From the extras menu's first entry into the grid, until the grid has the focus.
  void EnterGrid() {
    start->Press(Key::Enter);
    ASSERT_TRUE(start->world.StepUntil([&] { return start->flow->Index() == 2 && grid->Focused(); }, 120));
  }
  ItemDataBinding* Current() const { return grid->Grid()->CurrentCard(); }

  std::shared_ptr<ItemGridState>& grid = screen;
};

TEST_F(ItemGridTest, EachVisitWaitsHalfASecondThenConfirmsAndLeavesWithTheBackButton) {
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    start->Press(Key::Enter);
    ASSERT_TRUE(start->world.StepUntil([&] { return start->flow->Index() == 2 && grid->Grid() && grid->Grid()->FirstUnlocked(); }, 60));
    ItemDataBinding* first = grid->Grid()->FirstUnlocked();
    ASSERT_NE(first, nullptr);
    grid->Grid()->SetFollowScroll(false);  // only the input moves the selection here
    start->Press(Key::RightArrow);  // within the first 0.5 s
    ASSERT_TRUE(start->world.StepUntil([&] { return grid->Focused(); }, 60));
    EXPECT_EQ(Current(), first) << "input during the first half second is ignored";
    start->world.StepSeconds(0.5f);
    cues.clear();
    start->Press(Key::RightArrow);
    ItemDataBinding* moved = Current();
    ASSERT_NE(moved, first);
    EXPECT_EQ(Count(SoundCueNames::Switch), 1);

    // Confirm: the object's voice cue and its display animation (which restarts the viewer's rest).
    DisplayStage* stage = nullptr;
    for (DisplayStage* s : engine::FindObjectsOfType<DisplayStage>()) stage = s;
    ASSERT_NE(stage, nullptr);
    DisplayObjectViewer* viewer = stage->Viewer();
    EXPECT_TRUE(stage->StageCamera()->Enabled()) << "the display shows while the grid is up";
    ASSERT_EQ(viewer->Selection(), moved);
    ASSERT_NE(viewer->CopyOf(moved->RowIndex()), nullptr);
    EXPECT_TRUE(viewer->CopyOf(moved->RowIndex())->ActiveSelf());
    start->world.StepSeconds(2.0f);
    cues.clear();
    start->Press(Key::Enter);
    const std::string voice(MasterDataStore::ObjectTable().Rows()[static_cast<size_t>(moved->RowIndex())]->voiceID().View());
    EXPECT_EQ(Count(voice), 1) << voice;
    start->world.StepSeconds(2.0f);
    EXPECT_TRUE(viewer->Waiting()) << "the display trigger restarted the rest";

    // Back: the extras menu is asked for in that frame, the Decide cue follows.
    cues.clear();
    engine::ScriptedInput::PressKey(Key::Escape);
    start->world.Step(1);
    EXPECT_EQ(start->flow->Index(), 0);
    engine::ScriptedInput::ReleaseKey(Key::Escape);
    EXPECT_EQ(Count(SoundCueNames::Decide), 1);
    ASSERT_TRUE(start->world.StepUntil([&] { return engine::FindObjectsOfType<DisplayStage>().empty(); }, 120))
        << "the display stage goes with the view";
    EXPECT_EQ(grid->Registry().TargetCount(), 0) << "the visit ends with an empty registry";
    start->world.StepSeconds(1.0f);
  }
  start->cancel.Cancel();
}

TEST_F(ItemGridTest, TheBackEntryReturnsToTheExtrasMenu) {
  EnterGrid();
  start->world.StepSeconds(0.5f);
  engine::ui::Button* close = nullptr;
  for (auto* button : grid->Grid()->GetComponentsInChildren<engine::ui::Button>(true)) {
    if (button->GetGameObject()->Name() == "Close") close = button;
  }
  ASSERT_NE(close, nullptr);
  cues.clear();
  close->OnClick().Invoke();
  EXPECT_EQ(start->flow->Index(), 0);
  EXPECT_EQ(cues, std::vector<std::string>{std::string(SoundCueNames::Decide)});
  start->cancel.Cancel();
}

TEST_F(ItemGridTest, AHeldDirectionRepeatsAfterAQuarterSecondEveryTenth) {
  EnterGrid();
  start->world.StepSeconds(0.5f);
  grid->Grid()->SetFollowScroll(false);  // only the input moves the selection here
  int moves = 0;
  ItemDataBinding* last = Current();
  engine::ScriptedInput::PressKey(Key::DownArrow);
  std::vector<int> seen;
  for (int frame = 1; frame <= 30; ++frame) {  // 0.5 s at 60 frames a second
    start->world.Step(1);
    if (Current() != last) ++moves;
    last = Current();
    if (frame == 8 || frame == 18 || frame == 24 || frame == 30) seen.push_back(moves);
  }
  engine::ScriptedInput::ReleaseKey(Key::DownArrow);
  start->world.Step(30);
  if (Current() != last) ++moves;
  // The press, 0.25 s, 0.35 s, 0.45 s.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(moves, 4) << "the release stops the repeat";
  start->cancel.Cancel();
}

}  // namespace
}  // namespace game
