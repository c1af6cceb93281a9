// The item grid: grouped and ordered layouts, the select-target rules (short steps, column and row
// wrap, carry, skip over hidden cards), edge moves, locked rows, pointer selects and reordering.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/ObservableFlag.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/ui/GridSelectView.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/ScrollWidgets.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using engine::GameObject;

// Collects the cue names in the order played, so a test can count them.
class RecordingGrid : public GridSelectView {
 public:
  std::vector<std::string> cues;

 protected:
  void PlayCue(const std::string& cue) override { cues.push_back(cue); }
};

GameObject* MakeRectObject(const char* name) { return GameObject::CreateWithTransform(name, new engine::ui::RectTransform()); }

// "001,002,-,-/..." : the object ids' numbers by grid row ("-" a filler); keys the same way.
std::string Describe(const std::vector<GridSelectCell>& cells, bool keys = false) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) {
    // The separator comes from comparing a cell's row with the one before, so the cells must
    // arrive row by row, as Layout returns them.
    if (i > 0) out += cells[i].Row != cells[i - 1].Row ? "/" : ",";
    if (keys) {
      out += std::to_string(cells[i].Key);
    } else {
      out += cells[i].Object ? std::string(cells[i].Object->ID().View().substr(4)) : "-";
    }
  }
  return out;
}

class Grid : public ::testing::Test {
 protected:
  // Master data is left to each test, since the layouts depend on it. The prefab needs both
  // components, because a card is read through its ItemDataBinding and found in the list by its
  // MenuItem.
  void SetUp() override {
    testing::LoadSave(world);
    cell = MakeRectObject("cell");
    cell->AddComponent<ItemDataBinding>();
    cell->AddComponent<MenuItem>();
  }

  // A grid of `columns` columns (none: no grid layout), configured, then bound.
  RecordingGrid* MakeGrid(int columns, const std::function<void(GridSelectView*)>& configure = {}) {
    GameObject* go = MakeRectObject("grid");
    auto* list = go->AddComponent<ObjectListPanel>();
    GameObject* scroll = MakeRectObject("scroll");
    auto* widgets = scroll->AddComponent<RectLayoutWidgets>();
    GameObject* content = MakeRectObject("content");
    content->GetTransform()->SetParent(scroll->GetTransform(), false);
    // With no columns the scroll widgets get no grid, which leaves the view without a column
    // count.
    if (columns > 0) {
      auto* grid = content->AddComponent<engine::ui::GridLayoutGroup>();
      grid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
      grid->SetConstraintCount(columns);
      widgets->SetGrid(grid);
    }
    auto* view = go->AddComponent<RecordingGrid>();
    view->SetList(list);
    view->SetScrollList(widgets);
    view->SetCellPrefab(cell);
    view->SetCardParent(content->GetTransform());
    view->SetFollowScroll(false);
    view->SetGroupKeys({1, 2});
    // Runs after the defaults, so a test can override them, and before Bind, which builds the
    // cards from the options set by then.
    if (configure) configure(view);
    view->Bind();
    return view;
  }

  // A fresh view is in its initial phase, where it plays no cue and wraps rows whatever
  // SetWrapRows says. A flag set to false ends it. The view must subscribe first, or the change
  // would pass it by; the flag itself is a local and may go once the value is set.
  static void EndInitialPhase(GridSelectView* view) {
    view->SubscribeFlag();
    ObservableFlag flag;
    flag.SetValue(false);
  }

  engine::testing::TestWorld world;
  GameObject* cell = nullptr;
};

TEST_F(Grid, GroupedLayoutPadsAndMirrorsEachGroupsLastRow) {
  struct Case {
    const char* name;
    std::vector<int> groups;
    bool mirror;
    const char* cells;
    const char* keys;
  };
  // The cases lay out four columns. Six items leave 005 and 006 for a second row, which when
  // mirrored runs from the right with its fillers in front: -,-,006,005. A group that fits in one
  // row, such as three items, is not mirrored. Keys are bit flags, so 3 holds both 1 and 2 and
  // puts object 002 in both groups. Fillers carry key 0.
  const Case cases[] = {
      {"six items", {1, 1, 1, 1, 1, 1}, true, "001,002,003,004/-,-,006,005", "1,1,1,1/0,0,1,1"},
      {"six items, no mirror", {1, 1, 1, 1, 1, 1}, false, "001,002,003,004/005,006,-,-", "1,1,1,1/1,1,0,0"},
      {"eight items: no fillers, the last row mirrored", {1, 1, 1, 1, 1, 1, 1, 1}, true, "001,002,003,004/008,007,006,005", "1,1,1,1/1,1,1,1"},
      {"three items", {1, 1, 1}, true, "001,002,003,-", "1,1,1,0"},
      {"a two-key row stands in both groups", {1, 3, 2}, true, "001,002,-,-/002,003,-,-", "1,1,0,0/2,2,0,0"},
      {"an empty group makes no row", {2, 2}, true, "001,002,-,-", "2,2,0,0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testing::LoadMasterData(testing::NumberedObjects(k.groups));
    auto* view = GameObject::Create("layout")->AddComponent<GridSelectView>();
    view->SetGroupKeys({1, 2});
    view->SetMirrorLastRow(k.mirror);
    const std::vector<GridSelectCell> cells = view->Layout(view->CandidateRows(nullptr), 4);
    EXPECT_EQ(Describe(cells), k.cells);
    EXPECT_EQ(Describe(cells, true), k.keys);
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].Column, static_cast<int>(i % 4));
  }
}

TEST_F(Grid, BindMakesOneCardPerCellWithItsCellAndKey) {
  // Key 3 counts for both groups, so group 1 has seven items and group 2 has one. Seven make a
  // full row and a mirrored row -,007,006,005; the second group adds 007 and three fillers. That
  // is three grid rows and twelve cards.
  testing::LoadMasterData(testing::NumberedObjects({1, 1, 1, 1, 1, 1, 3}));
  GridSelectView* view = MakeGrid(4);
  EXPECT_EQ(view->RowCount(), 3);
  EXPECT_EQ(view->ColumnCount(), 4);
  const std::vector<ItemDataBinding*> cards = view->ItemList();
  ASSERT_EQ(cards.size(), 12u);
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->GridRow() * 4 + cards[i]->GridColumn(), static_cast<int>(i)) << "list index = row x c + column";
    EXPECT_EQ(view->List()->IndexOf(cards[i]->MenuItem()), static_cast<int>(i));
  }
  EXPECT_FALSE(cards[4]->IsShown()) << "mirrored filler";
  EXPECT_EQ(cards[7]->RowIndex(), 4);   // the fifth item, last in the mirrored row
  EXPECT_EQ(cards[8]->RowIndex(), 6);   // the two-key row leads the second group
  EXPECT_EQ(cards[8]->CategoryKey(), 2);
  EXPECT_EQ(view->FirstUnlocked(), cards[0]);
}

TEST_F(Grid, NextFromTheLastOfTwentyWrapsTheColumnAndMaybeCarries) {
  struct Case {
    const char* name;
    bool carry, wrapRows, initialPhase;
    int expected;
  };
  // From index 19, row 4 and column 3, one step right leaves the last column. Column wrap alone
  // gives row 4, column 0, which is 4 x 4 + 0 = 16. Carry adds a row: 5 is past the end and
  // becomes row 0 with row wrap, or stays row 4 without it.
  const Case cases[] = {
      {"wrap to column 0 of the same row", false, true, false, 16},
      {"carry a row, which wraps to row 0", true, true, false, 0},
      {"carry without row wrap stays on the last row", true, false, false, 16},
      {"the initial phase wraps rows anyway", true, false, true, 0},
  };
  std::vector<int> twenty(20, 1);
  testing::LoadMasterData(testing::NumberedObjects(twenty));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RecordingGrid* view = MakeGrid(4, [&](GridSelectView* v) {
      v->SetMirrorLastRow(false);
      v->SetCarryRowOnColumnWrap(k.carry);
      v->SetWrapRows(k.wrapRows);
    });
    if (!k.initialPhase) EndInitialPhase(view);
    MenuViewExtensions::Select(view, 3);
    MenuCommandSender sender = MenuCommandSender::Create(view);
    int ends = 0;
    for (int i = 0; i < 4; ++i) view->MoveDown(sender, [&] { ++ends; });
    ASSERT_EQ(view->CurrentIndex(), 19);
    view->MoveDown(sender, [&] { ++ends; });
    EXPECT_EQ(ends, 1) << "down from the last row ends";
    // Sets the sender's own index, so that SelectNext steps past its end. The view takes the
    // resulting 0 as one step from 19 and applies its own wrap rules, which is why the first case
    // lands on 16.
    sender.Select(19);
    sender.SelectNext();  // the sender wraps to index 0
    EXPECT_EQ(view->CurrentIndex(), k.expected);
    EXPECT_EQ(view->CurrentCard(), view->ItemList()[static_cast<size_t>(k.expected)]);
  }
}

TEST_F(Grid, ShortStepsEdgeMovesAndCues) {
  std::vector<int> twelve(12, 1);
  testing::LoadMasterData(testing::NumberedObjects(twelve));
  RecordingGrid* view = MakeGrid(4, [](GridSelectView* v) { v->SetMirrorLastRow(false); });
  MenuViewExtensions::Select(view, 2);
  EXPECT_TRUE(view->cues.empty()) << "no cue in the initial phase";
  EndInitialPhase(view);
  MenuCommandSender sender = MenuCommandSender::Create(view);
  int ends = 0;
  view->MoveUp(sender, [&] { ++ends; });
  EXPECT_EQ(ends, 1) << "up from the first row ends";
  sender.Select(2);
  sender.SelectPrevious();
  sender.SelectPrevious();
  sender.SelectPrevious();  // 11: the sender wrapped; one step left of column 0 wraps in the row
  EXPECT_EQ(view->CurrentIndex(), 3);
  EXPECT_EQ(view->cues.size(), 3u);
  view->MoveNext(sender, [&] { ++ends; });
  EXPECT_EQ(ends, 2) << "next at the end of a row ends";
  MenuViewExtensions::Select(view, 3);
  EXPECT_EQ(view->cues.size(), 3u) << "no cue without a change";
  view->MovePrevious(sender, [&] { ++ends; });
  EXPECT_EQ(view->CurrentIndex(), 2);
  EXPECT_EQ(view->CurrentRow(), 0);
  EXPECT_EQ(view->CurrentColumn(), 2);
}

TEST_F(Grid, SkippingHiddenCards) {
  testing::LoadMasterData(testing::NumberedObjects({1, 1, 1, 1, 1, 1, 2, 2, 2, 2}));
  struct Case {
    const char* name;
    bool carry, wrapColumns, hideA5;
    int expected;
  };
  // The twelve cells are 001 to 004, then 005, 006 and two fillers, then 007 to 010. Next from
  // index 5 meets the fillers at 6 and 7. Column wrap leads back to 4 and carry leads on to 8.
  // With 4 hidden, or without wrap, there is no card to land on, so 5 stays.
  const Case cases[] = {
      {"fillers are passed to the row's first card", false, true, false, 4},
      {"with carry to the next group's first card", true, true, false, 8},
      {"every other card of the path hidden: the current card", false, true, true, 5},
      {"leaving by column without wrap: the current card", false, false, false, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RecordingGrid* view = MakeGrid(4, [&](GridSelectView* v) {
      v->SetMirrorLastRow(false);
      v->SetSkipHiddenCells(true);
      v->SetCarryRowOnColumnWrap(k.carry);
      v->SetWrapColumns(k.wrapColumns);
    });
    if (k.hideA5) view->ItemList()[4]->SetShown(false);
    MenuViewExtensions::Select(view, 5);
    ASSERT_EQ(view->CurrentIndex(), 5);
    MenuCommandSender sender = MenuCommandSender::Create(view);
    int ends = 0;
    view->MoveNext(sender, [&] { ++ends; });
    // Index 5 is in column 1, not at the end of a row, so the end callback stays silent even when
    // the search finds no card.
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(view->CurrentIndex(), k.expected);
  }
}

TEST_F(Grid, LockedRowsAreLeftOutOnlyWhenAsked) {
  testing::LoadMasterData({{"obj_001", 1, ""}, {"obj_002", 1, "ach_a"}, {"obj_003", 1, "ach_b"}, {"obj_004", 1, "", false}});
  testing::PutRecord("ach_a", 1, 5);  // saved and incomplete: locked
  GridSelectView* all = MakeGrid(4);
  EXPECT_EQ(all->ItemList().size(), 4u);
  EXPECT_FALSE(all->ItemList()[1]->IsUnlocked());
  EXPECT_FALSE(all->ItemList()[3]->IsShown()) << "the disabled row is never listed";
  GridSelectView* unlocked = MakeGrid(4, [](GridSelectView* v) { v->SetIncludeLocked(false); });
  const std::vector<ItemDataBinding*> cards = unlocked->ItemList();
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[0]->RowIndex(), 0);
  EXPECT_EQ(cards[1]->RowIndex(), 2) << "a row without a record is listed";
  EXPECT_FALSE(cards[2]->IsShown());
}

TEST_F(Grid, NoColumnsLaysOutNothingAndCommandsAreIgnored) {
  testing::LoadMasterData(testing::NumberedObjects({1, 1, 1}));
  GridSelectView* view = MakeGrid(0);
  EXPECT_TRUE(view->ItemList().empty());
  EXPECT_TRUE(view->IsEmpty());
  MenuViewExtensions::Select(view, 0);
  MenuCommandSender sender = MenuCommandSender::Create(view);
  int ends = 0;
  view->MoveDown(sender, [&] { ++ends; });
  view->MoveUp(sender, [&] { ++ends; });
  view->MoveNext(sender, [&] { ++ends; });
  // Three moves give two ends: on an empty grid one of them returns without its end callback. The
  // count does not tell which.
  EXPECT_EQ(ends, 2);
  // The true does not mean that a card was selected, as the null current card shows.
  EXPECT_TRUE(view->SelectCell(0, 0));
  EXPECT_EQ(view->CurrentCard(), nullptr);
}

TEST_F(Grid, PointerSelectsTheCardsIndexAndTheDetailCardFollows) {
  testing::LoadMasterData(testing::NumberedObjects({1, 1, 1, 1, 1, 1}));
  RecordingGrid* view = MakeGrid(4, [](GridSelectView* v) { v->SetMirrorLastRow(false); });
  auto* detail = MakeRectObject("detail")->AddComponent<ItemDataBinding>();
  view->SetDetailCard(detail);
  std::vector<MenuItem*> selected;
  view->BindHandlers({}, [&](MenuItem* item) { selected.push_back(item); }, {});
  const std::vector<ItemDataBinding*> cards = view->ItemList();
  // Raising the list's own event stands for the pointer. It passes a MenuItem and no index, so the
  // view has to look the index up.
  view->List()->SelectedEvent().Invoke(cards[5]->MenuItem());
  EXPECT_EQ(view->CurrentIndex(), 5);
  EXPECT_EQ(detail->RowIndex(), 5);
  EXPECT_TRUE(detail->IsShown());
  ASSERT_EQ(selected.size(), 1u);
  view->List()->SelectedEvent().Invoke(cards[6]->MenuItem());  // a filler
  EXPECT_FALSE(detail->IsShown());
  auto* stranger = GameObject::Create("stranger")->AddComponent<MenuItem>();
  view->List()->SelectedEvent().Invoke(stranger);
  EXPECT_EQ(view->CurrentIndex(), 6) << "an index outside the list keeps the current one";
}

TEST_F(Grid, RefreshReordersOnlyTheOrderedLayout) {
  testing::LoadMasterData(testing::NumberedObjects({1, 2, 4, 8, 16}));
  GridSelectView* grouped = MakeGrid(4);
  // Of the five keys just 1 and 2 belong to a group, so the two groups' first cards are at 0 and
  // 4. The swap puts row 1 at index 0, and it is still there after Refresh.
  ItemDataBinding::Swap(*grouped->ItemList()[0], *grouped->ItemList()[4]);
  grouped->Refresh();
  EXPECT_EQ(grouped->ItemList()[0]->RowIndex(), 1) << "mode 0: nothing";

  GridSelectView* ordered = MakeGrid(4, [](GridSelectView* v) { v->SetLayoutMode(1); });
  std::vector<ItemDataBinding*> cards = ordered->ItemList();
  ASSERT_EQ(cards.size(), 5u) << "no fillers; the last row is shorter";
  EXPECT_EQ(ordered->RowCount(), 2);
  EXPECT_EQ(cards[3]->CategoryKey(), 8) << "the row's own flags";
  // The two swaps reverse the cards to rows 4, 3, 2, 1, 0. Refresh sorts the data back over the
  // same card objects, so the pointers taken before it remain good, and each key moves with its
  // row.
  ItemDataBinding::Swap(*cards[0], *cards[4]);
  ItemDataBinding::Swap(*cards[1], *cards[3]);
  ordered->Refresh();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cards[static_cast<size_t>(i)]->RowIndex(), i);
    EXPECT_EQ(cards[static_cast<size_t>(i)]->CategoryKey(), 1 << i);
  }
  // Row 9 becomes the last row, 1, and column 9 becomes 0, as that row has a single card: 1 x 4 +
  // 0 = 4. The answer is false although index 4 becomes current.
  EXPECT_FALSE(ordered->SelectCell(9, 9));
  EXPECT_EQ(ordered->CurrentIndex(), 4) << "row and column clamped to the shorter last row";
}

}  // namespace
}  // namespace game
