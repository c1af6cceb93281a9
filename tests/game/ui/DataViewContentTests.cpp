// The shipped item-view prefabs on the shipped master data: the grid lays out every listed object
// with locked cards in black, the spawned list, data, relay and preview panels work from their files.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/ui/DataListViews.h"
#include "game/ui/DataPanels.h"
#include "game/ui/GridSelectView.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/SpawnedListView.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using engine::GameObject;

// Loads the shipped data, its assets and a save, then lets each test bring up real prefabs through
// `Load` and use them as the game would. Saved records that a view should show have to be put in
// place before it is bound.
class ShippedViews : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    testing::LoadSave(world);
  }
  // Instantiates the prefab and steps once so that its components have started before the test
  // touches them. A missing component is reported and null is returned, so callers assert on the
  // result before using it.
  template <class T>
  T* Load(const char* key) {
    auto prefab = engine::AssetDatabase::Load<GameObject>(key);
    GameObject* go = engine::Instantiate(prefab.Get());
    world.Step();
    T* view = go->GetComponent<T>();
    EXPECT_NE(view, nullptr) << key;
    return view;
  }
  engine::testing::TestWorld world;
};

TEST_F(ShippedViews, TheGridListsEveryEnabledObjectByGroupAndLockedCardsAreBlack) {
  // A counter of 12 against a target of 50 leaves the object locked. The record is stored before
  // the grid is loaded and bound, so the cards are filled from it.
  testing::PutRecord("ach_first_merges", 12, 50);  // obj_033: locked
  auto* grid = Load<GridSelectView>("prefabs/ui/ItemGrid");
  ASSERT_NE(grid, nullptr);
  grid->Bind();
  EXPECT_EQ(grid->ColumnCount(), 4);
  int shown = 0;
  ItemDataBinding* locked = nullptr;
  for (ItemDataBinding* card : grid->ItemList()) {
    // The list can hold cards that are not in use, so only shown ones are counted.
    if (!card->IsShown()) continue;
    ++shown;
    if (!card->IsUnlocked()) locked = card;
    EXPECT_NE(card->Icon()->GetSprite(), nullptr);
  }
  EXPECT_EQ(shown, 33) << "every enabled object stands in exactly one group";
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->Icon()->Color().r, 0.0f);
  EXPECT_EQ(locked->NameText()->GetText(), "???");
  ASSERT_NE(grid->FirstUnlocked(), nullptr);
  MenuCommandSender sender = MenuCommandSender::Create(grid);
  // Turns the card's place into a running index, row by row with four columns: row 2, column 1
  // would be 2 * 4 + 1 = 9. The factor must match the `ColumnCount` checked above.
  sender.Select(locked->GridRow() * 4 + locked->GridColumn());
  world.Step(2);
  ASSERT_EQ(grid->CurrentCard(), locked);
  ItemDataBinding* detail = grid->DetailCard();
  EXPECT_EQ(detail->RowIndex(), locked->RowIndex());
  // The detail card takes its numbers from the saved record put in at the start, 12 of 50.
  EXPECT_EQ(detail->ProgressText()->GetText(), "12/50");
  EXPECT_EQ(detail->ConditionText()->GetText(), "Merge 50 objects in total");
}

TEST_F(ShippedViews, TheSpawnedListDataRelayAndPreviewPanelsWorkFromTheirFiles) {
  auto* list = Load<SpawnedListView>("prefabs/ui/SpawnedList");
  ASSERT_NE(list, nullptr);
  int submits = 0;
  // The last function of each entry decides whether it appears. The second one returns false, so
  // two entries go in and one active item comes out.
  list->Rebuild({{"Use", [&](ButtonMenuItem*) { ++submits; }, [] { return true; }},
                 {"Hidden", [](ButtonMenuItem*) {}, [] { return false; }}});
  engine::Task<> open = list->PlayAsync(true, {});
  world.Step(3);
  ASSERT_TRUE(open.IsCompleted());
  ASSERT_EQ(list->ActiveItems().size(), 1u);
  EXPECT_EQ(list->CurrentItem(), list->Items()[0]);
  EXPECT_EQ(list->Items()[0]->GetComponentInChildren<engine::ui::Text>()->GetText(), "Use");

  auto* data = Load<DataInfoPanel>("prefabs/ui/DataInfoPanel");
  ASSERT_NE(data, nullptr);
  data->SetData("ach_score_2000");
  // The task is dropped, so the test relies on `Ready` after two steps to learn that the panel has
  // finished.
  data->ShowAsync(1).Forget();
  world.Step(2);
  EXPECT_TRUE(data->Ready());
  EXPECT_EQ(data->Menu()->Count(), 3);

  auto* relay = Load<RelayMenuPanel>("prefabs/ui/RelayMenuPanel");
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(relay->Menu()->Count(), 2);

  auto* preview = Load<ItemPreviewView>("prefabs/ui/ItemPreview");
  ASSERT_NE(preview, nullptr);
  preview->ShowItem(3, {0, 0, 0});
  EXPECT_EQ(preview->Card()->RowIndex(), 3);
  EXPECT_NE(preview->Card()->Icon()->GetSprite(), nullptr);
  // Covers the loading and use of all four panels, since the logs are not cleared in between.
  EXPECT_EQ(world.CountLogs(engine::LogType::Error) + world.CountLogs(engine::LogType::Exception), 0);
}

}  // namespace
}  // namespace game
