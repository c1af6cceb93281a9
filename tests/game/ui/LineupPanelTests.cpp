// The lineup panel: cells built from the saved lineup, picks and swaps with the grid (markers, the
// swap player, the display), ignored picks, applying a wanted lineup and saving it; which object sets
// are offered and which stored slots may be loaded.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/LineupPanel.h"
#include "game/ui/LineupPresets.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using engine::GameObject;

// Drives a lineup panel by direct calls, without input or a picture. Each test gets a panel built
// from a saved lineup of rows 0 to 10, plus three loose cells holding rows 20 to 22 that play the
// part of the grid. The central path is picking: a first pick sets a marker, and a second one
// exchanges the objects of the two cells while the cells themselves stay where they are. The last
// two tests leave the panel alone and check the rules for offered sets and loadable slots against
// the loaded tables and save.
class LineupPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    ASSERT_NO_FATAL_FAILURE(testing::LoadSave(world));
    // Must come before Build, which makes the cells from the saved lineup. Position n holds row n,
    // so a changed entry stands out at once.
    SaveManager::Instance().SetLineup({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

    GameObject* prefab = GameObject::Create("cell");
    prefab->SetActive(false);
    prefab->AddComponent<ItemDataBinding>();
    prefab->AddComponent<ButtonMenuItem>();
    GameObject* host = GameObject::Create("lineup");
    // The host stays off while the panel's references are filled in, and goes on only when list,
    // viewer, markers and swap player are all set.
    host->SetActive(false);
    auto* list = host->AddComponent<ObjectListPanel>();
    panel = host->AddComponent<LineupPanel>();
    panel->SetList(list);
    panel->m_cellPrefab = engine::Ref<GameObject>(prefab);
    panel->m_cellParent = engine::Ref<engine::Transform>(host->GetTransform());
    viewer = GameObject::Create("viewer")->AddComponent<DisplayObjectViewer>();
    viewer->SetTurntable(GameObject::Create("turntable")->GetTransform());
    panel->m_viewer = engine::Ref<DisplayObjectViewer>(viewer);
    panel->m_detail = engine::Ref<ItemDataBinding>(GameObject::Create("detail")->AddComponent<ItemDataBinding>());
    panel->m_lineupMarker = engine::Ref<TargetFollowMarker>(GameObject::Create("lineup marker")->AddComponent<TargetFollowMarker>());
    panel->m_gridMarker = engine::Ref<TargetFollowMarker>(GameObject::Create("grid marker")->AddComponent<TargetFollowMarker>());
    swap = GameObject::Create("swap")->AddComponent<LineupSwapPlayer>();
    swap->m_followFirst = engine::Ref<engine::Transform>(GameObject::Create("follow 1")->GetTransform());
    swap->m_followSecond = engine::Ref<engine::Transform>(GameObject::Create("follow 2")->GetTransform());
    panel->m_swapPlayer = engine::Ref<LineupSwapPlayer>(swap);
    host->SetActive(true);
    panel->Build();
    world.Step();
    // Id and category key are set together to match the same table row, because a swap has to
    // carry both. The cells are never handed to the panel, so it does not count them as its own.
    for (int row : {20, 21, 22}) {
      auto* cell = GameObject::Create("grid cell")->AddComponent<ItemDataBinding>();
      cell->SetId(row);
      cell->SetCategoryKey(MasterDataStore::ObjectTable().Rows()[static_cast<size_t>(row)]->group());
      grid.push_back(cell);
    }
  }
  // A position outside the lineup throws instead of reading past the end; -1 becomes a huge index
  // through the cast and throws as well.
  ItemDataBinding* Cell(int position) const { return panel->Cells().at(static_cast<size_t>(position)).Get(); }

  engine::testing::TestWorld world;
  // These pointers are borrowed from objects created in the world and own nothing.
  LineupPanel* panel = nullptr;
  DisplayObjectViewer* viewer = nullptr;
  LineupSwapPlayer* swap = nullptr;
  std::vector<ItemDataBinding*> grid;
};

TEST_F(LineupPanelTest, BuildMakesOneCellPerSavedEntryInItsColumn) {
  // An assertion rather than an expectation, since the cell lookups below need all eleven.
  ASSERT_EQ(panel->Cells().size(), 11u);
  EXPECT_EQ(panel->LineupIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(panel->ColumnCount(), 11);
  EXPECT_EQ(Cell(4)->GridColumn(), 4);
  EXPECT_EQ(Cell(4)->CategoryKey(), MasterDataStore::ObjectTable().Rows()[4]->group());
  EXPECT_TRUE(panel->Contains(Cell(10)));
  EXPECT_FALSE(panel->Contains(grid[0]));
}

// Covers both outcomes of a second pick: the same cell cancels, another cell swaps. Either way no
// pick is left pending afterwards.
TEST_F(LineupPanelTest, APickThenAnotherCellSwapsAndTheSameCellTwiceDropsThePick) {
  panel->SetPicked(Cell(2));
  EXPECT_EQ(panel->m_lineupMarker->Target(), Cell(2));
  EXPECT_EQ(panel->m_gridMarker->Target(), nullptr);
  panel->SetPicked(Cell(2));
  EXPECT_EQ(panel->Picked(), nullptr);
  EXPECT_EQ(panel->m_lineupMarker->Target(), nullptr) << "the marker lets go with the pick";
  EXPECT_EQ(panel->LineupIds()[2], 2) << "no swap";

  panel->SetPicked(Cell(2));
  // Lineup cell 2 holds row 2 and this grid cell row 21. After the swap position 2 reads 21 and
  // the grid cell reads 2, while both cell pointers stay valid.
  panel->SetPicked(grid[1]);
  EXPECT_EQ(panel->LineupIds()[2], 21);
  EXPECT_EQ(grid[1]->RowIndex(), 2);
  EXPECT_EQ(panel->Picked(), nullptr);
  EXPECT_EQ(swap->First(), Cell(2));
  // With a lineup cell involved, the follow transform hangs under the cell itself. A swap between
  // two grid cells uses the grid marker instead, as the next test shows.
  EXPECT_EQ(swap->m_followFirst->Parent(), Cell(2)->GetTransform()) << "a swap with the lineup follows the cells";

  // The swap is checked in the panel first and in the save only after this call.
  panel->SaveLineup();
  EXPECT_EQ(SaveManager::Instance().GetLineupEntry(2), 21);
}

// Neither cell belongs to the lineup, so rows 20 and 22 trade places between them and the eleven
// lineup ids must come out unchanged.
TEST_F(LineupPanelTest, TwoGridCellsSwapWithoutTouchingTheLineupAndFollowTheGridMarker) {
  panel->SetPicked(grid[0]);
  EXPECT_EQ(panel->m_gridMarker->Target(), grid[0]);
  panel->SetPicked(grid[2]);
  EXPECT_EQ(grid[0]->RowIndex(), 22);
  EXPECT_EQ(grid[2]->RowIndex(), 20);
  EXPECT_EQ(panel->LineupIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(swap->m_followSecond->Parent(), panel->m_gridMarker->GetTransform());
}

TEST_F(LineupPanelTest, PicksOfEmptyOrLockedCellsAreIgnored) {
  grid[0]->SetShown(false);  // no object
  // A second, separate reason for refusal: this cell still shows an object, but its unlocked flag
  // is off.
  grid[1]->Unlocked().SetValue(false);
  panel->SetPicked(grid[0]);
  panel->SetPicked(grid[1]);
  EXPECT_EQ(panel->Picked(), nullptr);
  panel->SetPicked(Cell(0));
  // An ignored second pick must neither swap nor cancel. Cell 0 stays picked, waiting for a valid
  // partner.
  panel->SetPicked(grid[1]);
  EXPECT_EQ(panel->Picked(), Cell(0)) << "the pick stays";
  EXPECT_EQ(panel->LineupIds()[0], 0);
}

TEST_F(LineupPanelTest, SwappingTheShownCellShowsItsNewObject) {
  // Selecting makes cell 3 current and fills viewer and detail. No further select follows, so the
  // later changes there must come from the swap.
  panel->Execute(ViewCommand::Select(3));
  ASSERT_EQ(panel->Current(), Cell(3));
  EXPECT_EQ(viewer->Selection(), Cell(3));
  EXPECT_EQ(panel->m_detail->RowIndex(), 3);
  panel->SetPicked(Cell(3));
  panel->SetPicked(grid[2]);
  EXPECT_EQ(viewer->Selection(), Cell(3));
  EXPECT_EQ(panel->m_detail->RowIndex(), 22);
  // Copies are kept by row, not by cell. Row 22 now has an active copy, while the copy of row 3
  // still exists but is switched off.
  ASSERT_NE(viewer->CopyOf(22), nullptr);
  EXPECT_TRUE(viewer->CopyOf(22)->ActiveSelf());
  EXPECT_FALSE(viewer->CopyOf(3)->ActiveSelf());
}

TEST_F(LineupPanelTest, ApplyIdsBringsInWantedGridObjectsAndOrdersTheLineupByTheWantedList) {
  // Wanted: the lineup reversed, with 20 and 22 from the grid in place of 0 and 5.
  const std::vector<int> wanted{10, 9, 8, 7, 6, 22, 4, 3, 2, 1, 20};
  // A pick is left pending on purpose, to show that applying a lineup clears it.
  panel->SetPicked(Cell(1));
  panel->ApplyIds(wanted, grid);
  EXPECT_EQ(panel->LineupIds(), wanted);
  EXPECT_EQ(panel->Picked(), nullptr);
  // Rows 0 and 5 are missing from the wanted list. The grid cell that gave up 20 now holds 0, the
  // one that gave up 22 holds 5, and 21 was not wanted and stays.
  EXPECT_EQ(grid[0]->RowIndex(), 0) << "the unwanted lineup objects went to the grid";
  EXPECT_EQ(grid[1]->RowIndex(), 21);
  EXPECT_EQ(grid[2]->RowIndex(), 5);
  // Position 5 of the wanted list is row 22, so the cell there must carry that object's group, not
  // the one it was built with.
  EXPECT_EQ(Cell(5)->CategoryKey(), MasterDataStore::ObjectTable().Rows()[22]->group()) << "keys follow their objects";
}

// Row r of the shipped object table is obj_(r + 1), in Id order: row 20 (obj_021) is disabled, row 29
// (obj_030) unlocks with ach_score_2000, rows 0 to 10 are free.
TEST_F(LineupPanelTest, ASetIsOfferedOnlyWhenItsElevenDistinctObjectsAreAllAvailable) {
  auto row = [](int r) { return MasterDataStore::ObjectTable().Rows()[static_cast<size_t>(r)]->ID(); };
  // The set names its objects from kind 10 down to kind 0: row 10 comes first and row 12 last.
  // That is why the row indexes below start with 12 and end with 10. Row 3 is left out so that
  // kind and row differ.
  const ObjectSetMaster set(9, 1, "Test", row(10), row(9), row(8), row(7), row(6), row(5), row(4), row(2), row(1), row(0), row(12));
  std::vector<int> available{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 12};
  EXPECT_TRUE(LineupPresets::IsOffered(set, available));
  EXPECT_EQ(LineupPresets::SetRowIndexes(set), (std::vector<int>{12, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10})) << "Idx_k is kind k";
  // Drops row 12, leaving ten of the set's eleven objects available.
  available.pop_back();
  EXPECT_FALSE(LineupPresets::IsOffered(set, available)) << "one object not available";
  // Row 0 appears twice. The list below contains each row the set names, so only the duplicate can
  // cause the refusal.
  const ObjectSetMaster twice(9, 1, "Twice", row(10), row(9), row(8), row(7), row(6), row(5), row(4), row(2), row(1), row(0), row(0));
  EXPECT_FALSE(LineupPresets::IsOffered(twice, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(LineupPanelTest, OnlyElevenDistinctEnabledUnlockedRowsAreALoadableSlot) {
  // Row 29 is accepted here because no record locks it yet; the same list is tried again at the
  // end.
  EXPECT_TRUE(LineupPresets::IsLoadableLineup({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 29}));
  const std::vector<std::vector<int>> bad{
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},       // ten entries
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99},   // outside the table
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20},   // disabled
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9},    // twice
  };
  // The case number in a failure message is the index into the list above, from 0.
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(LineupPresets::IsLoadableLineup(bad[i])) << "case " << i;
  auto record = std::make_shared<AchievementProgressRecord>();
  record->Id = "ach_score_2000";
  // A target of 5 with no progress set locks the object tied to this achievement. The identical
  // list is then refused, so the check looks at the save when called.
  record->Target = 5;
  SaveManager::Instance().PutAchievementRecord(record);
  EXPECT_FALSE(LineupPresets::IsLoadableLineup({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 29})) << "row 29 is locked now";
}

}  // namespace
}  // namespace game
