// The item card's bindings (unlocked and locked looks, shown state, copy and swap), the collection
// count, the data and preview panels and the view link table.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/CollectionCountText.h"
#include "game/ui/DataListViews.h"
#include "game/ui/DataPanels.h"
#include "game/ui/ItemDataBinding.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/ViewLinkTable.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::Text;

// Texts read "table:entry", the page pattern carries its argument.
void InstallLookup() {
  // Echoing the table and entry lets a test see which text was asked for. The page text is a
  // pattern with {0}, so the number put into it can be checked as well.
  LocalizedLabel::SetLookup([](const std::string& table, const std::string& entry) -> std::optional<std::string> {
    if (table == "dataviews" && entry == "page") return std::string("Page {0}");
    return table + ":" + entry;
  });
}

// Counts the error messages logged while it lives.
struct ErrorCount {
  // The listener holds `this`, so the destructor has to remove it; a message logged later would
  // otherwise write to a dead object. `count` already has its 0 before the constructor body runs.
  ErrorCount() {
    id = engine::Log::AddListener([this](const engine::LogMessage& m) { count += m.type == engine::LogType::Error; });
  }
  ~ErrorCount() { engine::Log::RemoveListener(id); }
  int id;
  int count = 0;
};

struct Card {
  ItemDataBinding* binding;
  Image* icon;
  Image* lockedIcon = nullptr;
  engine::Behaviour* visual = nullptr;
  engine::Behaviour* mark = nullptr;
  Text *name, *category, *condition, *progress;
  engine::Behaviour* conditionFrame;
};

Text* AddText(GameObject* parent, const char* name) {
  GameObject* go = GameObject::CreateWithTransform(name, new engine::ui::RectTransform());
  go->GetTransform()->SetParent(parent->GetTransform(), false);
  return go->AddComponent<Text>();
}

// A card with the six always-present widgets; `full` adds the locked icon, unlocked visual and mark.
Card MakeCard(bool full) {
  GameObject* go = GameObject::CreateWithTransform("card", new engine::ui::RectTransform());
  Card c{};
  c.binding = go->AddComponent<ItemDataBinding>();
  c.icon = go->AddComponent<Image>();
  c.binding->SetIcon(c.icon);
  c.name = AddText(go, "name");
  c.category = AddText(go, "category");
  c.condition = AddText(go, "condition");
  c.progress = AddText(go, "progress");
  // A Text serves as the frame, and below as the visual and the mark, since the tests need no more
  // than a behaviour that can be switched on and off.
  c.conditionFrame = AddText(go, "condition frame");
  c.binding->SetNameText(c.name);
  c.binding->SetCategoryText(c.category);
  c.binding->SetConditionText(c.condition);
  c.binding->SetProgressText(c.progress);
  c.binding->SetConditionFrame(c.conditionFrame);
  if (full) {
    c.lockedIcon = AddText(go, "locked")->GetGameObject()->AddComponent<Image>();
    c.visual = AddText(go, "visual");
    c.mark = AddText(go, "mark");
    c.binding->SetLockedIcon(c.lockedIcon);
    c.binding->SetUnlockedVisual(c.visual);
    c.binding->SetAchievedMark(c.mark);
  }
  return c;
}

class ItemCard : public ::testing::Test {
 protected:
  // The objects become rows 0 to 5 in this order, and the tests address them by that index. The
  // records are put after LoadSave, as they belong to the loaded save.
  void SetUp() override {
    InstallLookup();
    testing::LoadMasterData({{"obj_001", 4, ""},
                             {"obj_002", 2, "ach_no_record"},
                             {"obj_003", 8, "ach_locked"},
                             {"obj_004", 16, "ach_done"},
                             {"obj_005", 1, "missing_row"},
                             {"obj_006", 1, "", false}});
    testing::LoadSave(world);
    // The record's target 99 differs from the table's 10, so the "3/10" expected below shows which
    // of the two is used.
    testing::PutRecord("ach_locked", 3, 99);
    testing::PutRecord("ach_done", 10, 10);
    testing::PutRecord("missing_row", 2, 7);
  }
  // The lookup is static and would otherwise stay in place for the tests that run after this one.
  void TearDown() override { LocalizedLabel::SetLookup(nullptr); }
  engine::testing::TestWorld world;
};

TEST_F(ItemCard, BindingsApplyTheUnlockedOrLockedLook) {
  struct Case {
    int row;
    bool full;
    bool unlocked;
    const char* name;
    bool conditionShown;
    const char* progress;  // null: progress text off
    bool markShown;
  };
  // An object is unlocked when it has no achievement, no saved record or a complete record. A
  // locked one hides its name and shows its condition and progress. One with a complete record
  // keeps its condition and shows the achieved text or, on a full card, the mark.
  const Case cases[] = {
      {0, false, true, "object_names:obj_001", false, nullptr, false},   // no unlock achievement
      {1, false, true, "object_names:obj_002", false, nullptr, false},   // no saved record
      {2, false, false, "dataviews:locked_name", true, "3/10", false},   // the table's target, not the record's
      {3, false, true, "object_names:obj_004", true, "dataviews:achieved", false},
      {3, true, true, "object_names:obj_004", true, nullptr, true},      // the mark replaces the text
      {4, false, false, "dataviews:locked_name", true, "2/7", false},    // no achievement row: the record's target
      {2, true, false, "dataviews:locked_name", true, "3/10", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("row " + std::to_string(k.row) + (k.full ? " full card" : " plain card"));
    Card c = MakeCard(k.full);
    // The key is made up, 30 for row 3 whose own flags are 16, so the category text is seen to
    // come from the key and not from the object.
    c.binding->SetCategoryKey(k.row * 10);
    c.binding->SetId(k.row);
    EXPECT_EQ(c.binding->IsUnlocked(), k.unlocked);
    EXPECT_EQ(c.name->GetText(), k.name);
    EXPECT_EQ(c.category->GetText(), "object_groups:" + std::to_string(k.row * 10));
    EXPECT_EQ(c.condition->IsEnabled(), k.conditionShown);
    EXPECT_EQ(c.conditionFrame->IsEnabled(), k.conditionShown);
    EXPECT_EQ(c.progress->IsEnabled(), k.progress != nullptr);
    if (k.progress) {
      EXPECT_EQ(c.progress->GetText(), k.progress);
    }
    if (k.conditionShown) {
      EXPECT_EQ(c.condition->GetText().rfind("achievements:", 0), 0u);
    }
    // A full card has separate widgets for the two looks and keeps the plain icon off. A plain
    // card has the one icon, which turns black for a locked object, with alpha left at 1 so that
    // the shape stays visible.
    if (k.full) {
      EXPECT_EQ(c.mark->IsEnabled(), k.markShown);
      EXPECT_EQ(c.visual->IsEnabled(), k.unlocked);
      EXPECT_EQ(c.lockedIcon->IsEnabled(), !k.unlocked);
      EXPECT_FALSE(c.icon->IsEnabled());
    } else {
      EXPECT_TRUE(c.icon->IsEnabled());
      EXPECT_EQ(c.icon->Color().r, k.unlocked ? 1.0f : 0.0f);
      EXPECT_EQ(c.icon->Color().a, 1.0f);
    }
  }
}

TEST_F(ItemCard, ARebindingOfTheSameRowAppliesTheLookAgainAndShownSwitchesEveryWidget) {
  Card c = MakeCard(true);
  c.binding->SetId(2);
  // Switched off without the binding knowing: it comes on again just if SetId applies the look
  // even when the row is the same.
  c.lockedIcon->SetEnabled(false);
  c.binding->SetId(2);
  EXPECT_TRUE(c.lockedIcon->IsEnabled()) << "every binding notifies";
  c.binding->SetShown(false);
  for (engine::Behaviour* w : std::vector<engine::Behaviour*>{c.icon, c.lockedIcon, c.visual, c.mark, c.name, c.category,
                                                             c.condition, c.progress, c.conditionFrame}) {
    EXPECT_FALSE(w->IsEnabled());
  }
  // Showing switches the widgets on without working out the look. Row 2 is locked and a binding
  // leaves its mark off, yet here the mark is on. Bind again after showing if the look matters.
  c.binding->SetShown(true);
  EXPECT_TRUE(c.icon->IsEnabled());
  EXPECT_TRUE(c.lockedIcon->IsEnabled());
  EXPECT_TRUE(c.mark->IsEnabled()) << "nothing else is recomputed";
}

TEST_F(ItemCard, SwapExchangesRowsAndKeysAndTheCategoryTextFollowsTheKey) {
  Card a = MakeCard(false), b = MakeCard(false);
  a.binding->SetCategoryKey(4);
  a.binding->SetId(0);
  b.binding->SetCategoryKey(8);
  b.binding->SetId(2);
  // The key travels with the row: a goes from row 0 and key 4 to row 2 and key 8, and b the other
  // way. The texts change at once, with no further SetId.
  ItemDataBinding::Swap(*a.binding, *b.binding);
  EXPECT_EQ(a.binding->RowIndex(), 2);
  EXPECT_EQ(a.binding->CategoryKey(), 8);
  EXPECT_EQ(a.category->GetText(), "object_groups:8");
  EXPECT_EQ(a.name->GetText(), "dataviews:locked_name");
  EXPECT_EQ(b.binding->RowIndex(), 0);
  EXPECT_EQ(b.category->GetText(), "object_groups:4");
  EXPECT_EQ(b.name->GetText(), "object_names:obj_001");
  ItemDataBinding::Swap(*a.binding, *a.binding);
  EXPECT_EQ(a.binding->ToPair().RowIndex, 2);
  EXPECT_EQ(a.binding->CategoryKey(), 8);
}

TEST_F(ItemCard, AnIndexOutsideTheTableLogsAndLeavesTheCard) {
  Card c = MakeCard(false);
  c.binding->SetId(0);
  ErrorCount errors;
  // The table has six rows, 0 to 5, so 6 is the first index past the end. Three errors for three
  // indexes mean that SetId logs one each and PlayCue on a bad index stays silent.
  for (int bad : {6, -1, 2147483647}) {
    EXPECT_NO_THROW(c.binding->SetId(bad));
    EXPECT_NO_THROW(c.binding->PlayCue());
  }
  EXPECT_EQ(errors.count, 3) << "one error per failed binding";
  EXPECT_EQ(c.name->GetText(), "object_names:obj_001");
  // The index is stored even though the binding failed, while the name still shows row 0. RowIndex
  // may therefore name no row at all.
  EXPECT_EQ(c.binding->RowIndex(), 2147483647);
}

TEST_F(ItemCard, CollectionCountCountsUnlockedOfEnabledObjects) {
  std::vector<testing::TestObject> objects;
  for (int i = 0; i < 41; ++i) {
    // Pads the number to three digits: i = 8 gives obj_009 and i = 9 gives obj_010. The first 14
    // objects have an achievement and the last one is disabled.
    const std::string id = "obj_" + std::string(i + 1 < 10 ? "00" : "0") + std::to_string(i + 1);
    objects.push_back({id, 1, i < 14 ? "ach_" + std::to_string(i) : "", i != 40});
  }
  objects[40].unlock = "ach_0";  // disabled and locked: counts in neither number
  testing::LoadMasterData(objects);
  // These incomplete records lock 12 of the 40 enabled objects. ach_12 is complete and ach_13 has
  // no record, so both of their objects count as unlocked: 40 - 12 = 28.
  for (int i = 0; i < 12; ++i) testing::PutRecord("ach_" + std::to_string(i), 1, 10);  // incomplete
  testing::PutRecord("ach_12", 10, 10);                                                 // complete
  auto* count = GameObject::Create("count")->AddComponent<CollectionCountText>();
  Text* text = GameObject::Create("text")->AddComponent<Text>();
  count->SetText(text);
  world.Step();
  EXPECT_EQ(text->GetText(), "28/40");
}

TEST_F(ItemCard, DataInfoPanelShowsTheRewardAndItsPage) {
  GameObject* go = GameObject::Create("panel");
  auto* panel = go->AddComponent<DataInfoPanel>();
  GameObject* root = GameObject::Create("root");
  panel->SetRoot(root->GetTransform());
  Text *category = AddText(go, "c"), *name = AddText(go, "n"), *condition = AddText(go, "k"), *page = AddText(go, "p");
  panel->SetTexts(category, name, condition, page);
  // SetData takes an achievement id and finds the object it unlocks: ach_locked leads to obj_003,
  // whose flags, 8, name the group.
  panel->SetData("ach_locked");
  EXPECT_EQ(name->GetText(), "object_names:obj_003");
  EXPECT_EQ(category->GetText(), "object_groups:8");
  EXPECT_EQ(condition->GetText(), "achievements:ach_locked");
  {
    ErrorCount errors;
    EXPECT_NO_THROW(panel->SetData("no_such_achievement"));
    EXPECT_EQ(errors.count, 1);
    EXPECT_EQ(name->GetText(), "object_names:obj_003") << "left as it was";
  }
  // The page text is in place at once, with index 0 shown as page 1, but Ready stays false until
  // the task has finished; two frames are enough for that.
  engine::Task<> show = panel->ShowAsync(0);
  EXPECT_EQ(page->GetText(), "Page 1");
  EXPECT_FALSE(panel->Ready());
  world.Step(2);
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_TRUE(panel->Ready());
  // Closing is done without a frame. It hides the root and clears Shown but keeps the index, 0.
  engine::Task<> close = panel->PlayAsync(false, {});
  EXPECT_TRUE(close.IsCompleted());
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(panel->CurrentIndex(), 0);
}

TEST_F(ItemCard, RelayPanelRelaysItsEntryAndClosingResetsTheMenu) {
  GameObject* go = GameObject::Create("relay");
  auto* menu = GameObject::Create("menu")->AddComponent<MenuListController>();
  std::vector<ButtonMenuItem*> entries;
  std::vector<engine::Ref<MenuItem>> items;
  for (int i = 0; i < 3; ++i) {
    entries.push_back(GameObject::Create("entry")->AddComponent<ButtonMenuItem>());
    items.emplace_back(entries.back());
  }
  menu->SetItems(items);
  int targetSubmits = 0;
  // The context is the counter's address, handed to the handler on submit. Entry 0 gets no
  // handler, so a count of 1 after submitting it has to come through the relay.
  MenuItemBuilder<int*>::Begin(*entries[2], &targetSubmits).OnSubmit([](int* n) { ++*n; });
  auto* panel = go->AddComponent<RelayMenuPanel>();
  panel->SetMenu(menu);
  panel->SetRelay(entries[0], entries[2]);
  panel->SetValue(1);
  world.Step();
  entries[0]->Submit();
  EXPECT_EQ(targetSubmits, 1) << "the relay entry submits the target";
  EXPECT_EQ(panel->CurrentIndex(), 1);
  // Moves the menu off 0, so that the reset on closing can be seen.
  menu->Select(2);
  engine::Task<> close = panel->PlayAsync(false, {});
  world.Step();
  ASSERT_TRUE(close.IsCompleted());
  EXPECT_EQ(menu->CurrentIndex(), 0);
  engine::Task<> open = panel->PlayAsync(true, {});
  world.Step();
  ASSERT_TRUE(open.IsCompleted());
  EXPECT_EQ(MenuItem::Current(), entries[0]) << "the next opening selects the first entry";
}

TEST_F(ItemCard, LineupEntryAndPreviewOpening) {
  GameObject* go = GameObject::Create("lineup");
  auto* lineup = go->AddComponent<LineupListView>();
  lineup->SetList(go->AddComponent<ObjectListPanel>());
  // There are three kinds of answer: 0 for an empty view, the saved entry for an index within the
  // lineup, and the largest int beyond it. Index 12 exists in the list of 13, so the limit comes
  // from the saved lineup.
  EXPECT_EQ(lineup->CurrentLineupEntry(), 0) << "empty view";
  std::vector<MenuItem*> entries;
  for (int i = 0; i < 13; ++i) {
    entries.push_back(GameObject::Create("entry")->AddComponent<MenuItem>());
    lineup->AddRowItem(entries.back());
  }
  lineup->List()->SetCurrentIndex(1);
  EXPECT_EQ(lineup->CurrentLineupEntry(), SaveManager::Instance().GetLineupEntry(1));
  lineup->List()->SetCurrentIndex(12);
  EXPECT_EQ(lineup->CurrentLineupEntry(), 2147483647) << "past the saved lineup";

  GameObject* pgo = GameObject::Create("preview");
  auto* preview = pgo->AddComponent<ItemPreviewView>();
  auto* list = GameObject::Create("preview list")->AddComponent<ObjectListPanel>();
  list->GetGameObject()->SetActive(false);
  preview->SetList(list);
  preview->AddRowItem(GameObject::Create("entry")->AddComponent<MenuItem>());
  Card card = MakeCard(false);
  preview->SetCard(card.binding);
  GameObject* marker = GameObject::Create("marker");
  preview->SetMarker(marker->GetTransform());
  preview->ShowItem(2, {1, 2, 3});
  EXPECT_EQ(card.binding->RowIndex(), 2);
  EXPECT_EQ(card.binding->CategoryKey(), 8);
  EXPECT_EQ(marker->GetTransform()->Position().y, 2.0f);
  {
    ErrorCount errors;
    // A bad index is turned down before anything changes, so the card and the marker both keep
    // their state. This differs from SetId, which stores a bad index.
    preview->ShowItem(99, {5, 5, 5});
    EXPECT_EQ(errors.count, 1);
    EXPECT_EQ(card.binding->RowIndex(), 2);
    EXPECT_EQ(marker->GetTransform()->Position().y, 2.0f);
  }
  engine::Task<> open = preview->PlayAsync(true, {});
  EXPECT_TRUE(open.IsCompleted());
  EXPECT_FALSE(list->GetGameObject()->ActiveSelf()) << "opening does not show the list";
  engine::Task<> close = preview->PlayAsync(false, {});
  EXPECT_FALSE(card.binding->GetGameObject()->ActiveSelf()) << "closing hides the card";
  int clicks = 0;
  auto* button = pgo->AddComponent<engine::ui::Button>();
  preview->SetButton(button);
  preview->AddClickHandler([&](MenuItem* item) { clicks += item == preview->CurrentItem(); });
  button->OnClick().Invoke();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ItemCard, ViewLinksAnswerTheFirstAcceptingLinkOrZero) {
  auto MakeView = [](const char* name) {
    GameObject* go = GameObject::Create(name);
    auto* view = go->AddComponent<MenuListView>();
    view->SetList(go->AddComponent<ObjectListPanel>());
    for (int i = 0; i < 5; ++i) view->AddRowItem(GameObject::Create("entry")->AddComponent<MenuItem>());
    return view;
  };
  MenuListView *a = MakeView("a"), *b = MakeView("b"), *c = MakeView("c");
  auto* table = GameObject::Create("links")->AddComponent<ViewLinkTable>();
  EXPECT_EQ(table->FindIndex(a, b), 0) << "no links";
  // A link pairs a view and an index range with a second view and the value to answer.
  auto Link = [](MenuListView* from, int min, int max, MenuListView* to, int partner) {
    PairLookup link;
    auto first = std::make_shared<PairLookupRangeEntry>();
    first->Target = engine::Ref<engine::Object>(from);
    first->MinIndex = min;
    first->MaxIndex = max;
    auto second = std::make_shared<PairLookupValueEntry>();
    second->Target = engine::Ref<engine::Object>(to);
    second->Value = partner;
    link.First = first;
    link.Second = second;
    return link;
  };
  // The ranges overlap and include their ends: index 1 fits both and gives 7 from the first link,
  // while index 3 fits just the second and gives 9. FindIndex takes the index from the current one
  // in the list of `a`.
  table->Links().push_back(Link(a, 0, 1, b, 7));
  table->Links().push_back(Link(a, 0, 4, b, 9));
  a->List()->SetCurrentIndex(1);
  EXPECT_EQ(table->FindIndex(a, b), 7);
  a->List()->SetCurrentIndex(3);
  EXPECT_EQ(table->FindIndex(a, b), 9) << "the first link that accepts the index";
  // 0 is the answer for no match, so a link whose own value is 0 could not be told from a missing
  // one.
  EXPECT_EQ(table->FindIndex(a, c), 0) << "no link joins a and c";
}

}  // namespace
}  // namespace game
