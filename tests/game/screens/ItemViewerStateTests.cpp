// The item viewer on the shipped views, reached from the extras menu: picks and swaps between the
// lineup and the grid, back dropping a pick before it leaves and saves, the presets panel's object
// sets, slots and undo, and a second visit in a row starting afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/assets/SceneFile.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "game/audio/SoundApi.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/screens/FrontEndScreens.h"
#include "game/services/save/AchievementProgressRecord.h"
#include "game/presentation/SceneProviderA.h"
#include "game/ui/LineupPresets.h"
#include "game/ui/PlatformTextTables.h"
#include "tests/game/screens/ItemScreenTestSupport.h"

namespace game {
namespace {

using engine::Key;
using screentest::ScreenStart;

// Cells and lineups name objects by their row index in the object table, so ids are turned into
// rows before they are compared.
int RowOf(std::string_view id) { return MasterDataStore::ObjectTable().FindIndexById(id); }

// Returns a reference to the table's own row, not a copy, so the result is good only while the
// table keeps its rows.
const ObjectSetMaster& SetNamed(std::string_view name) {
  for (const auto& set : MasterDataStore::ObjectSetTable().Rows()) {
    if (set->Name().View() == name) return *set;
  }
  // An unknown name ends the test with an exception, so no test goes on with the wrong set.
  throw std::runtime_error("no such set");
}

class ItemViewerTest : public screentest::ItemScreenTest<ItemViewerState> {
 protected:
  // Stores a record that is short of its target (1 of 50), which keeps the object tied to that
  // achievement locked. The tests call it before Enter, so the viewer already opens with the
  // locked object.
  void Lock(const std::string& achievement) {
    auto record = std::make_shared<AchievementProgressRecord>();
    record->Id = achievement;
    record->Counter.SetValue(1);
    record->Target = 50;
    SaveManager::Instance().PutAchievementRecord(record);
  }
  // From the extras menu's second entry into the viewer, until the lineup has the focus.
  void Enter(bool fromStart = true) {
    // The flow is run once per test. A second visit passes false, because after Leave the same
    // flow is still running and waiting on the extras menu.
    if (fromStart) {
      start->Run();
      start->world.StepSeconds(1.0f);
    }
    start->Press(Key::DownArrow);  // each visit of the extras menu starts on its first entry
    start->Press(Key::Enter);
    // Index 2 is the viewer, the third state given to RootFlow::Create. A failed ASSERT here ends
    // only this helper, and the test body goes on after it.
    ASSERT_TRUE(start->world.StepUntil([&] { return start->flow->Index() == 2 && viewer->Focused(); }, 120));
    start->world.StepSeconds(0.3f);
  }
  // Used after each step that moves the focus between the lineup, the grid and the presets panel,
  // before the registry's current target is checked or the next key is sent.
  void Settle() { start->world.StepSeconds(0.4f); }
  // The views under a screen canvas with pointer input, as in the window: the layout places the
  // cells and the pointer reaches them.
  void UnderACanvas() {
    // Both users call this before Enter, so the canvas has been broadcast to the states by the
    // time the viewer opens its view.
    engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), R"({"objects": [
        {"id": 1, "name": "Canvas", "transformType": "RectTransform", "components": [{"type": "SceneProviderA"},
          {"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"m_UiScaleMode": 1, "m_ReferenceResolution": {"x": 1280, "y": 720}}},
          {"type": "GraphicRaycaster"}]},
        {"id": 2, "name": "EventSystem", "components": [{"type": "EventSystem", "fields": {"m_sendNavigationEvents": false}},
          {"type": "InputSystemUIInputModule"}]}]})",
                                "canvas scene");
    start->flow->Broadcast<SceneProviderA>(engine::FindObjectOfType<SceneProviderA>());
    mouse = &engine::ScriptedInput::AddMouse();
  }
  // Points at the middle of the object's rectangle (screen pixels), then clicks there.
  void PointAt(engine::Component& target) {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(target.GetTransform());
    ASSERT_NE(rect, nullptr);
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 200) and
    // (180, 260) give (140, 230). This holds only for a laid-out rectangle, hence the canvas.
    const auto corners = rect->GetWorldCorners();
    engine::ScriptedInput::MoveMouse(*mouse, {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    start->world.Step(2);
  }
  // Press and release fall in separate frames, so the button is seen down for one frame before it
  // goes up.
  void Click(engine::Component& target) {
    PointAt(target);
    engine::ScriptedInput::Press(mouse->LeftButton());
    start->world.Step(1);
    engine::ScriptedInput::Release(mouse->LeftButton());
    start->world.Step(2);
  }
  // Sends a single Escape, which with a pick held would only drop the pick. Callers therefore
  // leave with nothing picked.
  void Leave() {
    start->Press(Key::Escape);
    // Waits up to 120 frames for the extras menu and for the view to be gone. If the view is still
    // there by then, being back on the extras menu is enough.
    ASSERT_TRUE(start->world.StepUntil([&] { return start->flow->Index() == 0 && !viewer->View(); }, 120) ||
                start->flow->Index() == 0);
    start->world.StepSeconds(1.0f);
  }
  // Returns a copy, so a lineup read at the start of a test stays as it was when a later visit
  // saves.
  std::vector<int> Saved() const { return *SaveManager::Instance().GetLineup(); }
  LineupPanel& Lineup() const { return *viewer->Lineup(); }

  // A reference to the base's pointer, which is still null when the fixture is constructed and is
  // filled in SetUp.
  std::shared_ptr<ItemViewerState>& viewer = screen;
  // Null until UnderACanvas adds the mouse. PointAt and Click dereference it, so they need that
  // call first.
  engine::Mouse* mouse = nullptr;
};

// Follows one swap through its whole life: made in the panel, untouched by the back that drops a
// pick, written by the back that leaves, and read again by the next visit.
TEST_F(ItemViewerTest, ASwapWithTheGridIsSavedOnTheSecondBackAndShowsOnTheNextVisit) {
  const std::vector<int> before = Saved();
  Enter();
  ASSERT_EQ(Lineup().LineupIds(), before);
  for (ItemDataBinding* cell : viewer->Grid()->ItemList()) {
    EXPECT_EQ(std::count(before.begin(), before.end(), cell->RowIndex()), 0) << "the grid leaves out the lineup";
  }
  cues.clear();
  start->Press(Key::Enter);  // pick kind 0
  ASSERT_EQ(Lineup().Picked(), Lineup().Cells()[0].Get());
  EXPECT_EQ(Count(SoundCueNames::PickCue), 1);
  start->Press(Key::DownArrow);  // past the lineup's edge into the grid
  Settle();
  ASSERT_EQ(viewer->Registry().Current(), viewer->Grid());
  ItemDataBinding* target = viewer->Grid()->CurrentCard();
  ASSERT_NE(target, nullptr);
  // Read before the confirm, because a swap leaves both cells in place and exchanges their row
  // indexes. Afterwards the target holds before[0] and lineup cell 0 holds newRow.
  const int newRow = target->RowIndex();
  start->Press(Key::Enter);
  EXPECT_EQ(Count(SoundCueNames::SwapCue), 1);
  EXPECT_EQ(Lineup().Cells()[0]->RowIndex(), newRow);
  EXPECT_EQ(target->RowIndex(), before[0]) << "the old object goes to the grid";
  EXPECT_EQ(Lineup().Picked(), nullptr);

  // A pick held: the first back only drops it.
  start->Press(Key::Enter);
  ASSERT_NE(Lineup().Picked(), nullptr);
  start->Press(Key::Escape);
  EXPECT_EQ(Lineup().Picked(), nullptr);
  EXPECT_EQ(start->flow->Index(), 2);
  // The swap is already visible in the panel, but the saved lineup changes only when the viewer is
  // left.
  EXPECT_EQ(Saved(), before);
  Leave();
  // Only kind 0 took part in the swap, so the other entries must come back exactly as they were.
  std::vector<int> expected = before;
  expected[0] = newRow;
  EXPECT_EQ(Saved(), expected);
  EXPECT_EQ(viewer->Registry().TargetCount(), 0) << "the visit ends with an empty registry";

  // The second visit in a row: the new lineup, and input works again.
  Enter(false);
  EXPECT_EQ(Lineup().LineupIds(), expected);
  // One step right lands on cell 1, which also shows that the new visit began on cell 0 and not
  // where the last one ended.
  start->Press(Key::RightArrow);
  EXPECT_EQ(Lineup().Current(), Lineup().Cells()[1].Get());
  Leave();
  EXPECT_EQ(Saved(), expected);
  start->cancel.Cancel();
}

// The view under a screen canvas, so the layout places the lineup cells as in the window.
TEST_F(ItemViewerTest, TheLineupCursorFollowsTheCurrentCellOfTheLaidOutRow) {
  UnderACanvas();
  Enter();
  MenuCursor* cursor = Lineup().List()->Cursor();
  ASSERT_NE(cursor, nullptr);
  auto x = [](const engine::Transform* t) { return t->Position().x; };
  auto cellX = [&](int index) { return x(Lineup().List()->GetItem(index).Anchor()); };
  // Guards the checks below: without a layout the cells could share one position, and the cursor
  // would match whichever was current.
  ASSERT_GT(cellX(2) - cellX(0), 100.0f) << "the row is laid out";
  EXPECT_NEAR(x(cursor->GetTransform()), cellX(0), 0.5f);
  // Three steps right and one left go through cells 1, 2, 3 and 2, so the walk ends on index 2.
  // The cursor is compared with the current cell after each step.
  for (const engine::Key key : {Key::RightArrow, Key::RightArrow, Key::RightArrow, Key::LeftArrow}) {
    start->Press(key);
    start->world.Step(2);
    EXPECT_NEAR(x(cursor->GetTransform()), cellX(Lineup().List()->CurrentIndex()), 0.5f);
  }
  EXPECT_EQ(Lineup().Current(), Lineup().Cells()[2].Get());
  EXPECT_EQ(Lineup().List()->CurrentIndex(), 2);
  start->cancel.Cancel();
}

TEST_F(ItemViewerTest, ThePointerPicksALineupCellAndSwapsItWithAGridCell) {
  UnderACanvas();
  const std::vector<int> before = Saved();
  Enter();
  // The cell pointer stays valid through the swap, as only the cell's row index changes.
  ItemDataBinding* kind3 = Lineup().Cells()[3].Get();
  PointAt(*kind3);
  EXPECT_EQ(Lineup().Current(), kind3) << "pointing selects the cell";
  Click(*kind3);
  ASSERT_EQ(Lineup().Picked(), kind3);

  ItemDataBinding* target = viewer->Grid()->ItemList()[1];
  const int newRow = target->RowIndex();
  // The pick made in the lineup has to survive this change of focus, otherwise the click on the
  // grid cell would start a new pick instead of a swap.
  PointAt(*target);
  Settle();
  EXPECT_EQ(viewer->Registry().Current(), viewer->Grid()) << "pointing at the grid focuses it";
  EXPECT_EQ(viewer->Grid()->CurrentCard(), target);
  cues.clear();
  Click(*target);
  EXPECT_EQ(Count(SoundCueNames::SwapCue), 1);
  EXPECT_EQ(kind3->RowIndex(), newRow);
  EXPECT_EQ(target->RowIndex(), before[3]);
  EXPECT_EQ(Lineup().Picked(), nullptr);

  PointAt(*Lineup().Cells()[0]);
  Settle();
  EXPECT_EQ(viewer->Registry().Current(), &Lineup()) << "and back to the lineup";
  Leave();
  std::vector<int> expected = before;
  expected[3] = newRow;
  EXPECT_EQ(Saved(), expected);
  start->cancel.Cancel();
}

TEST_F(ItemViewerTest, TheSameCellTwiceDropsThePickAndALockedObjectCannotBePicked) {
  Lock("ach_first_merges");  // obj_033
  Enter();
  const std::vector<int> before = Lineup().LineupIds();
  // The first confirm picks lineup cell 0. The second, on the same cell, counts as a drop: it
  // plays Decide, not the swap cue, and moves no object.
  start->Press(Key::Enter);
  cues.clear();
  start->Press(Key::Enter);
  EXPECT_EQ(Count(SoundCueNames::Decide), 1);
  EXPECT_EQ(Count(SoundCueNames::SwapCue), 0);
  EXPECT_EQ(Lineup().Picked(), nullptr);
  EXPECT_EQ(Lineup().LineupIds(), before);

  ItemDataBinding* locked = nullptr;
  // The grid leaves out the lineup, so this finds the cell only while obj_033 is not part of the
  // starting lineup.
  for (ItemDataBinding* cell : viewer->Grid()->ItemList()) {
    if (cell->RowIndex() == RowOf("obj_033")) locked = cell;
  }
  ASSERT_NE(locked, nullptr);
  ASSERT_FALSE(locked->IsUnlocked());
  // Calls the panel directly instead of moving the selection there, so the check covers the
  // panel's own refusal of a locked cell.
  Lineup().SetPicked(locked);
  EXPECT_EQ(Lineup().Picked(), nullptr) << "a locked pick is ignored";
  start->cancel.Cancel();
}

TEST_F(ItemViewerTest, TwoGridCellsSwapWithoutTouchingTheLineup) {
  Enter();
  const std::vector<int> before = Lineup().LineupIds();
  const auto cells = viewer->Grid()->ItemList();
  ItemDataBinding* a = cells[0];
  ItemDataBinding* b = cells[1];
  const int rowA = a->RowIndex(), rowB = b->RowIndex();
  // The first call holds a as the pick. The second names a different cell and so completes the
  // swap, leaving no need for key input.
  Lineup().SetPicked(a);
  Lineup().SetPicked(b);
  EXPECT_EQ(a->RowIndex(), rowB);
  EXPECT_EQ(b->RowIndex(), rowA);
  EXPECT_EQ(Lineup().LineupIds(), before);
  LineupSwapPlayer* swap = Lineup().m_swapPlayer.Get();
  ASSERT_NE(swap, nullptr);
  // With both cells in the grid the first follower hangs under the grid marker. In a swap between
  // lineup and grid it hangs under the lineup cell itself.
  EXPECT_EQ(swap->m_followFirst->Parent(), Lineup().m_gridMarker->GetTransform()) << "the swap follows the grid marker";
  Leave();
  // The order of the grid is no part of the saved lineup, so leaving after this swap writes the
  // same rows as before.
  EXPECT_EQ(Saved(), before);
  start->cancel.Cancel();
}

TEST_F(ItemViewerTest, ASwapPlaysTheSwapTimelineOverTheTwoCellsToItsEnd) {
  Enter();
  LineupSwapPlayer* swap = Lineup().m_swapPlayer.Get();
  ASSERT_NE(swap, nullptr);
  engine::PlayableDirector* director = swap->m_director.Get();
  ASSERT_NE(director, nullptr);
  ASSERT_NE(director->PlayableAsset(), nullptr);
  engine::GameObject* flash1 = swap->m_followFirst->GetGameObject();
  engine::GameObject* flash2 = swap->m_followSecond->GetGameObject();
  EXPECT_FALSE(flash1->ActiveSelf());
  ItemDataBinding* first = Lineup().Cells()[0].Get();
  ItemDataBinding* second = viewer->Grid()->ItemList()[0];
  // Each round exchanges the same two cells. With rows A and B the lineup cell goes from A to B
  // and back to A, which is why it matches the saved lineup at the end.
  for (int round = 0; round < 2; ++round) {  // the second swap plays it again from the start
    Lineup().SetPicked(first);
    Lineup().SetPicked(second);
    EXPECT_EQ(director->State(), engine::PlayState::Playing);
    EXPECT_EQ(swap->First(), first);
    EXPECT_EQ(swap->m_followFirst->Parent(), first->GetTransform());
    EXPECT_EQ(swap->m_followSecond->Parent(), second->GetTransform());
    start->world.Step(3);
    EXPECT_TRUE(flash1->ActiveSelf() && flash2->ActiveSelf());
    EXPECT_GT(swap->m_followFirst->LocalScale().x, 1.05f) << "the cells' flash pulses";
    ASSERT_TRUE(start->world.StepUntil([&] { return director->State() != engine::PlayState::Playing; }, 60)) << "the swap ends";
    // At the end both flash objects are off and the scale is back at 1, so the next round starts
    // from the same state as the first.
    EXPECT_FALSE(flash1->ActiveSelf() || flash2->ActiveSelf());
    EXPECT_FLOAT_EQ(swap->m_followFirst->LocalScale().x, 1.0f);
  }
  EXPECT_EQ(Lineup().Cells()[0]->RowIndex(), Saved()[0]) << "two swaps back and forth";
  start->cancel.Cancel();
}

TEST_F(ItemViewerTest, ObjectSetsAreOfferedByWhatIsAvailableAndApplyingOneIsSavedOnLeaving) {
  Lock("ach_first_merges");  // a Forest object
  Enter();
  ItemRecordPanel& presets = *viewer->Presets();
  std::vector<std::string> offered;
  for (const ObjectSetMaster* set : presets.OfferedSets()) offered.emplace_back(set->Name().View());
  EXPECT_EQ(offered, (std::vector<std::string>{"Meadow", "Ocean"})) << "Meadow shares the lineup; Forest holds a locked object";
  EXPECT_EQ(presets.SetList()->Items().size(), 2u);

  const std::vector<int> ocean = LineupPresets::SetRowIndexes(SetNamed("Ocean"));
  // Sets replace each other in the panel without being saved in between. Ocean is applied last, so
  // that is the lineup Leave writes.
  presets.ApplySet(SetNamed("Ocean"));
  EXPECT_EQ(Lineup().LineupIds(), ocean);
  presets.ApplySet(SetNamed("Meadow"));
  EXPECT_EQ(Lineup().LineupIds(), LineupPresets::SetRowIndexes(SetNamed("Meadow")));
  presets.ApplySet(SetNamed("Ocean"));
  Leave();
  EXPECT_EQ(Saved(), ocean);
  start->cancel.Cancel();
}

TEST_F(ItemViewerTest, UndoReturnsToTheSavedLineupAndSlotsStoreAndLoad) {
  const std::vector<int> before = Saved();
  Enter();
  ItemRecordPanel& presets = *viewer->Presets();
  // Storing a slot reaches the save at once, unlike lineup changes, which wait until the viewer is
  // left.
  presets.StoreSlot(2);
  LineupPtr stored;
  ASSERT_TRUE(SaveManager::Instance().TryGetLineupSlot(2, stored));
  EXPECT_EQ(*stored, before);
  presets.LoadSlot(2);
  EXPECT_EQ(Lineup().LineupIds(), before) << "loading what was just stored changes nothing";
  EXPECT_EQ(Saved(), before);

  // Ocean makes the panel differ from the save, so the undo has something to take back.
  presets.ApplySet(SetNamed("Ocean"));
  presets.RevertLineup();
  EXPECT_EQ(Lineup().LineupIds(), before);

  // Slots from the save file that are not eleven distinct usable objects count as empty.
  const int disabled = [] {
    const auto& rows = MasterDataStore::ObjectTable().Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i]->enable()) return static_cast<int>(i);
    }
    // With no disabled object in the table, the third list below stays a plain copy of the current
    // lineup, and loading it changes nothing either.
    return -1;
  }();
  // Three ways to be unusable: one object short, a row index outside the table (999), and a
  // disabled object. The last two keep the right length, so each fails for its own reason.
  std::vector<std::vector<int>> bad = {std::vector<int>(before.begin(), before.end() - 1), before, before};
  bad[1][3] = 999;
  if (disabled >= 0) bad[2][3] = disabled;
  for (const auto& slot : bad) {
    // Written straight into the save, past StoreSlot, as a damaged save file would present it.
    SaveManager::Instance().SetLineupSlot(4, std::make_shared<LineupList>(slot.begin(), slot.end()));
    presets.LoadSlot(4);
    EXPECT_EQ(Lineup().LineupIds(), before);
    EXPECT_EQ(Saved(), before);
  }

  // Confirming a slot action runs only the last one asked for.
  presets.ApplySet(SetNamed("Ocean"));
  cues.clear();
  // Entry 2 is the slot stored with StoreSlot(2) above. Since Ocean was applied just before,
  // loading it visibly brings back the first lineup. Submitting only opens the confirm list;
  // nothing is loaded until Enter.
  presets.LoadList()->Items()[2]->Submit();  // ask to load slot 3
  Settle();
  ASSERT_EQ(viewer->Registry().Current(), presets.ConfirmList());
  start->Press(Key::Enter);
  EXPECT_EQ(Count(SoundCueNames::SwapCue), 1);
  EXPECT_EQ(Lineup().LineupIds(), before);
  Settle();
  EXPECT_EQ(viewer->Registry().Current(), &presets) << "the focus returns to the panel";
  Leave();
  EXPECT_EQ(Saved(), before);
  start->cancel.Cancel();
}

}  // namespace
}  // namespace game
