// Menu lists, their entries and the builders: platform masks, pointer plumbing, commands, the shared
// selection, value stepping, the deferred deselect and the typed callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/steamworks/SteamApi.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuListController.h"
#include "game/ui/ValueSelectorMenuItem.h"

using engine::GameObject;
using engine::Ref;
using game::ButtonMenuItem;
using game::MenuItem;
using game::MenuItemBuilder;
using game::MenuListController;
using game::ViewCommand;

namespace {

// An entry that records what the list asks of it.
class ProbeItem : public MenuItem {
 public:
  // Logs first and then runs the base method, which makes the entry current, so "select" comes
  // before the "became" it causes. The other overrides only record and do not call the base.
  void Select() override {
    log.push_back("select");
    MenuItem::Select();
  }
  void Deselect() override { log.push_back("deselect"); }
  bool Submit() override {
    log.push_back("submit");
    return true;
  }
  void ResetState() override { log.push_back("reset"); }
  void ChangeValue(int x, int y) override { log.push_back("change " + std::to_string(x) + "," + std::to_string(y)); }
  void OnBecameCurrent() override { log.push_back("became"); }
  void OnLostCurrent() override { log.push_back("lost"); }
  // One log for all calls, so a test can compare the order across different methods as well as
  // their number.
  std::vector<std::string> log;
};

// Plain pointers to what MakeMenu creates. The items keep their creation order and stay reachable
// here even after the list has dropped some of them on Open.
struct Menu {
  MenuListController* list = nullptr;
  game::MenuCursor* cursor = nullptr;
  std::vector<ProbeItem*> items;
};

// Builds one entry per mask, so MakeMenu({-1, 0}) gives item0 with mask -1 and item1 with mask 0.
// The masks are set before the list gets the entries, and the list is not opened, which leaves a
// test free to set an index or add handlers first.
Menu MakeMenu(const std::vector<int>& masks) {
  Menu m;
  auto* go = GameObject::Create("menu");
  m.list = go->AddComponent<MenuListController>();
  m.cursor = GameObject::Create("cursor")->AddComponent<game::MenuCursor>();
  m.list->SetCursor(m.cursor);
  std::vector<Ref<MenuItem>> items;
  for (size_t i = 0; i < masks.size(); ++i) {
    auto* item = GameObject::Create("item" + std::to_string(i))->AddComponent<ProbeItem>();
    item->GetTransform()->SetParent(go->GetTransform());
    item->SetPlatformMask(masks[i]);
    m.items.push_back(item);
    items.emplace_back(item);
  }
  m.list->SetItems(items);
  return m;
}

// Reads the list's own items, so after Open it shows which entries survived and in which order.
std::vector<std::string> Names(const MenuListController& list) {
  std::vector<std::string> out;
  for (const auto& item : list.Items()) out.push_back(item->GetGameObject()->Name());
  return out;
}

class MenuListTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
};

// A mask is matched by bit: 1 admits the PC and 2 the handheld. So -1 and 3 pass on both, 0 on
// neither, which gives items 0, 2, 4 on the PC and 0, 3, 4 on the handheld.
TEST_F(MenuListTest, OpenKeepsTheEntriesOfThisPlatformInOrder) {
  struct Case {
    bool handheld;
    std::vector<std::string> shown;
  };
  // masks -1, 0, 1, 2, 3 on items 0..4
  for (const Case& c : {Case{false, {"item0", "item2", "item4"}}, Case{true, {"item0", "item3", "item4"}}}) {
    // The reported device is set before the client starts, and only the handheld round starts it.
    // The shutdown at the end of each round lets the next menu begin without an initialised
    // client.
    engine::steamworks::testing::SetOnDeck(c.handheld);
    if (c.handheld) {
      ASSERT_TRUE(engine::steamworks::SteamAPI_Init());
    }
    Menu m = MakeMenu({-1, 0, 1, 2, 3});
    m.list->Open();
    EXPECT_EQ(Names(*m.list), c.shown) << (c.handheld ? "handheld" : "PC");
    // Mask 0 fits neither platform, so this entry must be switched off as well as left out of the
    // list.
    EXPECT_FALSE(m.items[1]->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(m.list->GetGameObject()->ActiveSelf());
    engine::steamworks::SteamAPI_Shutdown();
  }
  // No initialised store client: a PC, even when the stand-in would report the handheld.
  engine::steamworks::testing::SetOnDeck(true);
  Menu pc = MakeMenu({1, 2});
  pc.list->Open();
  EXPECT_EQ(Names(*pc.list), std::vector<std::string>{"item0"});

  // When no entry is left, opening hides the list and its cursor instead of showing an empty menu.
  Menu hidden = MakeMenu({0, 0});
  hidden.list->Open();
  EXPECT_EQ(hidden.list->Count(), 0);
  EXPECT_FALSE(hidden.list->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(hidden.cursor->GetGameObject()->ActiveSelf());
}

// Index 3 is valid for the four entries, but removing the last two leaves a count of 2, so Open
// has to bring the index down to 2 - 1 = 1.
TEST_F(MenuListTest, OpenClampsAnIndexItsRemovalsLeftPastTheEnd) {
  Menu m = MakeMenu({-1, -1, 0, 0});
  m.list->SetCurrentIndex(3);
  m.list->Open();
  EXPECT_EQ(m.list->CurrentIndex(), 1);
}

// Open binds the entries' events each time. If a second Open added to the first binding instead of
// replacing it, one submit would run the handler twice and both counters would read 2.
TEST_F(MenuListTest, APairedPointerSubmitRunsItsHandlerOnceAfterTwoOpens) {
  Menu m = MakeMenu({-1, -1});
  int paired = 0, viewSaw = 0;
  // Handlers are paired with entries by position: this single one belongs to entry 0, and entry 1
  // has none.
  m.list->AddEntries({[&](MenuItem*) { ++paired; }});
  m.list->SubmittedEvent().AddListener([&](MenuItem*) { ++viewSaw; });
  m.list->Open();
  m.list->Open();
  m.items[0]->HandleSubmitEvent();
  EXPECT_EQ(paired, 1);
  EXPECT_EQ(viewSaw, 1);
  EXPECT_EQ(m.items[0]->log, std::vector<std::string>{"submit"});
  // Beyond the pairs: straight to the list's own events.
  m.items[1]->HandleSubmitEvent();
  // Entry 1 has no paired handler, so that count stays at 1 while the list's event rises to 2. The
  // submit also makes 1 the current index without a select.
  EXPECT_EQ(paired, 1);
  EXPECT_EQ(viewSaw, 2);
  EXPECT_EQ(m.list->CurrentIndex(), 1);
  // A pointer select selects the entry and moves the cursor onto it.
  m.items[1]->GetTransform()->SetPosition({5, 6, 0});
  m.items[1]->HandleSelectEvent();
  EXPECT_EQ(m.items[1]->log.back(), "became");
  EXPECT_EQ(m.cursor->GetTransform()->Position().x, 5);
}

TEST_F(MenuListTest, CommandsDispatchByKindAndRejectOthersUnchanged) {
  Menu m = MakeMenu({-1, -1, -1});
  // The index starts at 0, so the first Select(2) deselects entry 0 before selecting entry 2. The
  // second finds 2 already current: it skips the deselect but still selects the entry again.
  m.list->Execute(ViewCommand::Select(2));
  m.list->Execute(ViewCommand::Select(2));
  EXPECT_EQ(m.items[2]->log, (std::vector<std::string>{"select", "became", "select", "became"}));
  EXPECT_EQ(m.items[0]->log, std::vector<std::string>{"deselect"}) << "once: reselecting the current index skips it";
  m.list->Execute(ViewCommand::ChangeValue(0, 1));
  EXPECT_EQ(m.items[2]->log.back(), "change 0,1");
  // Entry 1 is moved to x = 9 before the submit, so a cursor that followed the submit would show a
  // changed position.
  const auto cursorAt = m.cursor->GetTransform()->Position();
  m.items[1]->GetTransform()->SetPosition({9, 9, 0});
  m.list->Execute(ViewCommand::Submit(1));
  EXPECT_EQ(m.items[1]->log, std::vector<std::string>{"submit"});
  EXPECT_EQ(m.cursor->GetTransform()->Position().x, cursorAt.x) << "a submit leaves the cursor";
  // The values 6 and -1 lie outside the command kinds on either side. They must throw rather than
  // be ignored.
  for (int kind : {6, -1}) {
    EXPECT_THROW(m.list->Execute(ViewCommand(kind, 0, 0, 0)), engine::ArgumentOutOfRangeException) << kind;
  }
  // With three entries, 3 is the first index past the end. The index checked next is still the 1
  // left by Submit(1), so none of the failed calls changed it.
  EXPECT_THROW(m.list->Select(3), engine::ArgumentOutOfRangeException);
  EXPECT_EQ(m.list->CurrentIndex(), 1);
  // Reset moves the index from 1 back to 0 and then resets the entry found there.
  m.list->Execute(ViewCommand::Reset());
  EXPECT_EQ(m.list->CurrentIndex(), 0);
  EXPECT_EQ(m.items[0]->log.back(), "reset");
  m.list->Execute(ViewCommand::Close());
  EXPECT_FALSE(m.list->GetGameObject()->ActiveSelf());
  m.list->Execute(ViewCommand::Show());
  EXPECT_TRUE(m.list->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(m.cursor->GetGameObject()->ActiveSelf());

  // An empty list treats the two commands differently: Reset returns without touching even the
  // stale index 4, while ChangeValue needs a current entry and throws.
  Menu empty = MakeMenu({});
  empty.list->SetCurrentIndex(4);
  empty.list->Reset();
  EXPECT_EQ(empty.list->CurrentIndex(), 4) << "Reset on an empty list changes nothing";
  EXPECT_THROW(empty.list->Execute(ViewCommand::ChangeValue(0, 1)), engine::ArgumentOutOfRangeException);
}

// The current entry is shared by all menus. Selecting in b tells a's entry that it lost that
// place, but a's list is not involved, so no "deselect" appears in the log.
TEST_F(MenuListTest, TheSharedSelectionMovesAcrossMenus) {
  Menu a = MakeMenu({-1});
  Menu b = MakeMenu({-1});
  a.list->Select(0);
  b.list->Select(0);
  EXPECT_EQ(a.items[0]->log, (std::vector<std::string>{"select", "became", "lost"}));
  EXPECT_EQ(MenuItem::Current(), b.items[0]);
  // Selecting the entry that is already current announces "became" again, with no "lost" in
  // between.
  b.list->Select(0);
  EXPECT_EQ(b.items[0]->log, (std::vector<std::string>{"select", "became", "select", "became"}));
}

// The object is inactive while the list binds its events, so the entry wakes only afterwards.
// Waking must not add the entry's own default listener beside the list's, or one pointer submit
// would be handled twice.
TEST_F(MenuListTest, AnEntryBoundBeforeItWakesKeepsOnlyTheListsListeners) {
  auto* go = GameObject::Create("menu");
  auto* list = go->AddComponent<MenuListController>();
  auto* itemGo = GameObject::Create("late");
  itemGo->SetActive(false);
  auto* item = itemGo->AddComponent<ProbeItem>();
  list->SetItems({Ref<MenuItem>(item)});
  list->RebindItemEvents();
  itemGo->SetActive(true);
  EXPECT_EQ(item->Submitted().RuntimeListenerCount(), 1);
  EXPECT_EQ(item->Selected().RuntimeListenerCount(), 1);
  // An unbound entry submits itself.
  auto* lone = GameObject::Create("lone")->AddComponent<ProbeItem>();
  lone->HandleSubmitEvent();
  EXPECT_EQ(lone->log, std::vector<std::string>{"submit"});
}

// A selector over n labels with step buttons.
struct Selector {
  game::LabeledValueSelectorMenuItem* row = nullptr;
  engine::ui::Text* text = nullptr;
  ButtonMenuItem* down = nullptr;
  ButtonMenuItem* up = nullptr;
};

// Labels follow the index: for n = 3 the values read v0, v1, v2. The first step button lowers the
// index and the second raises it; n = 0 gives a selector without values.
Selector MakeSelector(int n) {
  Selector s;
  s.row = GameObject::Create("row")->AddComponent<game::LabeledValueSelectorMenuItem>();
  s.text = GameObject::Create("label")->AddComponent<engine::ui::Text>();
  s.row->SetTarget(s.text);
  for (int i = 0; i < n; ++i) s.row->Values.emplace_back(i, "v" + std::to_string(i));
  s.down = GameObject::Create("down")->AddComponent<ButtonMenuItem>();
  s.up = GameObject::Create("up")->AddComponent<ButtonMenuItem>();
  s.row->SetStepButtons(s.down, s.up);
  return s;
}

// Each case sets a starting index, steps once and expects one report. Only the sign of y moves the
// index, by one place, with wrapping at both ends; x has no effect.
TEST_F(MenuListTest, ValueSteppingWrapsAndOnlyTheSignCounts) {
  struct Case {
    int count, start, x, y, index;
  };
  // With 3 values, 2 up wraps to 0 and 0 down wraps to 2. With 4 values, y = 3 moves 0 only to 1,
  // and y = -7 moves 2 only to 1. A single value always lands on itself, and x = 5 with y = 0
  // stays at 1.
  const Case cases[] = {{3, 2, 0, 1, 0}, {3, 0, 0, -1, 2}, {1, 0, 0, 1, 0}, {1, 0, 0, -1, 0},
                        {3, 1, 5, 0, 1}, {4, 0, 0, 3, 1}, {4, 2, 0, -7, 1}};
  for (const Case& c : cases) {
    Selector s = MakeSelector(c.count);
    std::vector<int> seen;
    int changed = 0;
    s.row->OnValueChanged().AddListener([&] { ++changed; });
    // Two channels report a change: the plain event above, without arguments, and this typed
    // callback with the context 7 and the new index. Neither reports the starting index.
    MenuItemBuilder<int>::BeginSelector(*s.row, 7, c.start).OnValueChanged([&](int ctx, int i) {
      EXPECT_EQ(ctx, 7);
      seen.push_back(i);
    });
    // Clearing the label lets the check below prove that ChangeValue wrote it, even in the cases
    // where the index does not move.
    s.text->SetText("");
    s.row->ChangeValue(c.x, c.y);
    EXPECT_EQ(s.row->Index(), c.index) << c.count << " " << c.start << " " << c.y;
    EXPECT_EQ(seen, std::vector<int>{c.index});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(s.text->GetText(), "v" + std::to_string(c.index)) << "applied also without a move";
  }
  Selector s = MakeSelector(3);
  EXPECT_FALSE(s.row->Submit());
  // The valid indices are 0 to 2, so 3 is the first one rejected.
  EXPECT_THROW(s.row->Apply(3), engine::ArgumentOutOfRangeException);
  // Without values, stepping and applying neither throw nor move the index; a warning is logged
  // instead. Even index 0 is not out of range here.
  Selector none = MakeSelector(0);
  none.row->ChangeValue(0, 1);
  none.row->Apply(0);
  EXPECT_EQ(none.row->Index(), 0);
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "has no values"));
}

// Begin starts an entry afresh: the handler added under "first" is dropped, and those added under
// "second" run in the order they were chained, each with the new context.
TEST_F(MenuListTest, BuildersKeepTheLastVisitsCallbacksInOrder) {
  auto* button = GameObject::Create("b")->AddComponent<ButtonMenuItem>();
  std::vector<std::string> ran;
  MenuItemBuilder<std::string>::Begin(*button, "first").OnSubmit([&](std::string c) { ran.push_back("old " + c); });
  MenuItemBuilder<std::string>::Begin(*button, "second")
      .OnSubmit([&](std::string c) { ran.push_back("a " + c); })
      .OnSubmit([&](std::string c) { ran.push_back("b " + c); })
      .OnSelect([&](std::string c) { ran.push_back("sel " + c); });
  EXPECT_TRUE(button->Submit());
  button->Select();
  EXPECT_EQ(ran, (std::vector<std::string>{"a second", "b second", "sel second"}));
  button->Context = 3;  // a context of another type
  // Runs a stored callback directly. Callbacks and their arguments are kept in matching positions,
  // and the context is cast back to the builder's type on each call, so an int where a string is
  // expected throws.
  EXPECT_THROW(button->SubmitCallbacks[0](button->Context, button->SubmitArgs[0]), engine::InvalidCastException);

  Selector s = MakeSelector(4);
  std::vector<int> changes;
  // The starting index 2 is applied to the label at once but is not reported as a change.
  MenuItemBuilder<int>::BeginSelector(*s.row, 0, 2).OnValueChanged([&](int, int i) { changes.push_back(i); });
  EXPECT_EQ(s.text->GetText(), "v2");
  EXPECT_TRUE(changes.empty());
  // From 2, one step up gives 3, then two steps down give 2 and 1. A submit on a step button thus
  // takes the same path to the callback as a value change.
  s.up->Submit();
  s.down->Submit();
  s.down->Submit();
  EXPECT_EQ(changes, (std::vector<int>{3, 2, 1}));

  auto* lone = GameObject::Create("lone")->AddComponent<game::TextValueSelectorMenuItem>();
  lone->Values = {"x"};
  // Missing step buttons do not stop the builder: the selector is still set up and a warning is
  // logged.
  MenuItemBuilder<int>::BeginSelector(*lone, 0, 0);
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "has no decrease button"));
}

// A button entry driving a real selectable.
ButtonMenuItem* MakeButton(const std::string& name, int deselectMode) {
  auto* go = GameObject::Create(name);
  // The object stays inactive while it is wired, so its components wake with the selectable and
  // the deselect mode already in place.
  go->SetActive(false);
  auto* selectable = go->AddComponent<engine::ui::Button>();
  auto* item = go->AddComponent<ButtonMenuItem>();
  item->SetSelectable(selectable);
  item->SetDeselectMode(deselectMode);
  go->SetActive(true);
  return item;
}

// Mode 0 puts the reaction to a deselect event off by one frame, and mode 1 reacts at once. When
// the frame comes, the entry that is still current gets its selected look back, and the others
// raise their deselected event.
TEST_F(MenuListTest, TheDeferredDeselectGivesTheCurrentEntryItsLookBackOneFrameLater) {
  ButtonMenuItem* current = MakeButton("current", 0);
  ButtonMenuItem* other = MakeButton("other", 0);
  int selectCallbacks = 0, deselected = 0, otherDeselected = 0;
  MenuItemBuilder<int>::Begin(*current, 0).OnSelect([&](int) { ++selectCallbacks; });
  current->OnDeselected().AddListener([&] { ++deselected; });
  other->OnDeselected().AddListener([&] { ++otherDeselected; });
  current->Select();
  ASSERT_EQ(selectCallbacks, 1);
  // Both entries receive the same event in the same frame; only being current makes their results
  // differ after the step.
  current->HandleDeselectEvent();
  other->HandleDeselectEvent();
  EXPECT_EQ(otherDeselected, 0) << "deferred by one frame";
  world.Step(1);
  EXPECT_EQ(otherDeselected, 1);
  EXPECT_EQ(deselected, 0);
  EXPECT_EQ(selectCallbacks, 1) << "the reselect runs no callbacks";
  EXPECT_EQ(MenuItem::Current(), current);

  ButtonMenuItem* now = MakeButton("now", 1);
  int nowDeselected = 0;
  now->OnDeselected().AddListener([&] { ++nowDeselected; });
  // No step follows, so with mode 1 the event must have been raised inside this call.
  now->HandleDeselectEvent();
  EXPECT_EQ(nowDeselected, 1);
}

// While the window has no focus, the entry's highlight colour is replaced by its normal colour;
// the saved one returns with the focus.
TEST_F(MenuListTest, AnUnfocusedWindowShowsNoHighlight) {
  ButtonMenuItem* item = MakeButton("b", 0);
  // Taken as a copy before the focus is lost, since the selectable's own colours are overwritten
  // meanwhile.
  const engine::Color saved = item->GetSelectable()->Colors().m_HighlightedColor;
  world.GetEngine().SendApplicationFocus(false);
  world.Step(2);
  EXPECT_EQ(item->GetSelectable()->Colors().m_HighlightedColor, item->GetSelectable()->Colors().m_NormalColor);
  world.GetEngine().SendApplicationFocus(true);
  world.Step(2);
  EXPECT_EQ(item->GetSelectable()->Colors().m_HighlightedColor, saved);
  // And a select event without focus raises nothing.
  world.GetEngine().SendApplicationFocus(false);
  // The focus was dropped again with no step in between, so the select event has to be held back
  // at once, without waiting for the colours to be updated.
  int raised = 0;
  item->Selected().AddListener([&](MenuItem*) { ++raised; });
  item->HandleSelectEvent();
  EXPECT_EQ(raised, 0);
}

}  // namespace
