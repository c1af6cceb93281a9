/*
 * Checks the rows, groups and lines that DebugMenuBuilder makes, and how they are selected,
 * changed and removed. BeginGroup and BeginLine open a container that later rows go into until a
 * matching EndGroup, and each Add call returns a handle that gives the control and removes the row
 * when disposed. Navigation works on the builder's current row, while the callbacks given to the
 * Add calls record what is reported. Removal is finished by later world steps, so those tests step
 * between their checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/TestWorld.h"
#include "tests/game/debugconsole/ConsoleTestSupport.h"

namespace game::debugconsole {
namespace {

using engine::Transform;

class MenuBuilderTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  testsupport::MenuFixture menu;
  // Bound through menu, so it must be declared after it: members are initialised in the order of
  // declaration.
  DebugMenuBuilder& builder = *menu.builder;

  Transform* Root() const { return menu.root->GetTransform(); }
  // The pointers are a snapshot that does not follow later changes, so the tests call this again
  // after adding or removing rows.
  std::vector<DebugMenuItem*> Items() const {
    std::vector<DebugMenuItem*> items;
    for (const auto& i : builder.Items()) items.push_back(i.Get());
    return items;
  }
};

TEST_F(MenuBuilderTest, AGroupOfTheSameTitleIsReusedAndAnEmptyTitleMakesANewOne) {
  DebugMenuItem* first = builder.BeginGroup("Tools");
  builder.AddButton("a", {});
  builder.EndGroup();
  // The earlier EndGroup went back to the root, so the title is looked up at the level where the
  // first group was made.
  DebugMenuItem* again = builder.BeginGroup("Tools");
  builder.AddButton("b", {});
  builder.EndGroup();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first->Label(), "Tools");
  EXPECT_EQ(first->GetTransform()->ChildCount(), 3);  // its title and a line per row
  EXPECT_EQ(builder.CurrentContainer(), Root());

  DebugMenuItem* unnamed1 = builder.BeginGroup("");
  builder.EndGroup();
  DebugMenuItem* unnamed2 = builder.BeginGroup("");
  builder.EndGroup();
  EXPECT_NE(unnamed1, unnamed2);
}

TEST_F(MenuBuilderTest, RowsInAGroupGetALineEachWhileRowsAfterBeginLineShareOne) {
  builder.BeginGroup("G");
  auto a = builder.AddButton("a", {});
  auto b = builder.AddButton("b", {});
  EXPECT_NE(a->Control->GetTransform()->Parent(), b->Control->GetTransform()->Parent());
  // A line is a container of its own inside the group. It needs its own EndGroup, which is why two
  // follow: the first leaves the line, the second the group.
  builder.BeginLine("pair");
  auto c = builder.AddButton("c", {});
  auto d = builder.AddButton("d", {});
  builder.EndGroup();
  builder.EndGroup();
  EXPECT_EQ(c->Control->GetTransform()->Parent(), d->Control->GetTransform()->Parent());
  EXPECT_EQ(c->Control->GetTransform()->Parent()->GetGameObject()->Name(), "pair");
  EXPECT_EQ(builder.CurrentContainer(), Root());
  // Only the four buttons count; the group header and the lines are not among the items.
  EXPECT_EQ(Items().size(), 4u);
}

TEST_F(MenuBuilderTest, ASliderClampsItsStartValueAndReportsOnlyChanges) {
  std::vector<float> reported;
  // A start value of 5 in the range 0 to 1 becomes 1. The clamped value shows in the label but is
  // not reported, since the user changed nothing.
  auto row = builder.AddSlider("Volume", 5.0f, 0.0f, 1.0f, true, [&](float v) { reported.push_back(v); });
  EXPECT_EQ(row->Control->Value(), 1.0f);
  EXPECT_EQ(Items()[0]->Label(), "Volume: 1");
  EXPECT_TRUE(reported.empty());

  builder.SelectPrevious();  // selects the only row
  // Already at the maximum, so the step is clamped away and nothing is reported. The step down
  // then goes from 1 to 0, because the slider holds whole numbers, and is reported once.
  builder.MoveHorizontal(+1.0f);
  EXPECT_EQ(row->Control->Value(), 1.0f);
  EXPECT_TRUE(reported.empty());
  builder.MoveHorizontal(-1.0f);
  EXPECT_EQ(reported, std::vector<float>{0.0f});
  EXPECT_EQ(Items()[0]->Label(), "Volume: 0");
}

TEST_F(MenuBuilderTest, ADropdownClampsItsIndexAndReportsItOnceAtOnce) {
  const std::vector<std::string> options{"a", "b", "c"};
  struct Case {
    int index;
    int expected;
  };
  // With three options, -5 becomes 0 and 99 becomes 2, the last index. The callback gets the
  // clamped index, not the one passed in.
  for (const Case& c : {Case{-5, 0}, Case{99, 2}}) {
    std::vector<int> reported;
    auto row = builder.AddDropdown("pick", c.index, options, [&](int i) { reported.push_back(i); });
    EXPECT_EQ(row->Control->Value(), c.expected) << c.index;
    EXPECT_EQ(reported, std::vector<int>{c.expected}) << c.index;
    // Leaves no row behind, so that the dropdown added below is the only one to select.
    row->Dispose();
  }
  std::vector<int> reported;
  auto row = builder.AddDropdown("last", 2, options, [&](int i) { reported.push_back(i); });
  builder.SelectNext();  // the only row left
  ASSERT_EQ(builder.Current(), Items().back());
  // Submitting a dropdown moves it to the next option and wraps from index 2 to 0. The callback
  // has then seen 2 from adding the row and 0 from this.
  builder.SubmitCurrent();
  EXPECT_EQ(row->Control->Value(), 0);
  EXPECT_EQ(reported, (std::vector<int>{2, 0}));
}

TEST_F(MenuBuilderTest, ToggleAndInputRowsReportTheirValueOnceAsTheyAreAdded) {
  std::vector<bool> toggled;
  std::vector<std::string> typed;
  // The callback runs before the Add call returns, so it must not depend on the returned row.
  // Sliders differ: they stay silent about their start value.
  builder.AddToggle("t", true, [&](bool b) { toggled.push_back(b); });
  auto input = builder.AddInputField("i", [&](const std::string& t) { typed.push_back(t); }, "abc",
                                     engine::ui::TouchScreenKeyboardType::NumberPad);
  EXPECT_EQ(toggled, std::vector<bool>{true});
  EXPECT_EQ(typed, std::vector<std::string>{"abc"});
  EXPECT_EQ(input->Control->KeyboardType(), engine::ui::TouchScreenKeyboardType::NumberPad);
}

TEST_F(MenuBuilderTest, ARemovedRowGoesAtOnceItsLineAtTheNextPassAndItsGroupAtThePassAfter) {
  DebugMenuItem* group = builder.BeginGroup("Only");
  auto row = builder.AddButton("x", {});
  builder.EndGroup();
  // These references turn false when their object is destroyed, so the test can ask whether it is
  // still alive without touching a dead pointer.
  engine::Ref<Transform> line(row->Control->GetTransform()->Parent());
  engine::Ref<DebugMenuItem> groupRef(group);
  row->Dispose();
  EXPECT_TRUE(Items().empty());
  // The line, now empty, goes in this step. Only then is the group empty, so it takes one more
  // step. The root stays although nothing is left in it.
  world.Step();
  EXPECT_FALSE(line);
  EXPECT_TRUE(groupRef);
  world.Step();
  EXPECT_FALSE(groupRef);
  EXPECT_TRUE(menu.root->GetTransform());
  row->Dispose();  // a second disposal finds nothing
  world.Step();
  EXPECT_FALSE(menu.root->IsDestroyed());
}

TEST_F(MenuBuilderTest, TheNextAddedRowRelinksTheRowsAroundARemovedOne) {
  auto a = builder.AddButton("a", {});
  auto b = builder.AddButton("b", {});
  auto c = builder.AddButton("c", {});
  DebugMenuItem* itemA = Items()[0];
  DebugMenuItem* itemC = Items()[2];
  b->Dispose();
  world.Step();
  // Adding this row is what renews the links between neighbours. The items are now a, c and d, so
  // d is found at index 2.
  auto d = builder.AddButton("d", {});
  DebugMenuItem* itemD = Items()[2];
  EXPECT_EQ(itemA->Next(), itemC);
  EXPECT_EQ(itemC->Previous(), itemA);
  EXPECT_EQ(itemC->Next(), itemD);
  EXPECT_EQ(itemD->Next(), nullptr);
}

TEST_F(MenuBuilderTest, NavigationFromNothingAndAtTheEnds) {
  builder.SelectNext();  // no rows: nothing happens
  EXPECT_EQ(builder.Current(), nullptr);
  builder.AddButton("a", {});
  builder.AddButton("b", {});
  builder.AddButton("c", {});
  const auto items = Items();
  // With nothing selected, a move counts from the first row: SelectNext lands on the second, and
  // SelectPrevious, further down, stays on the first.
  builder.SelectNext();
  EXPECT_EQ(builder.Current(), items[1]);
  EXPECT_TRUE(items[1]->IsSelected());
  EXPECT_EQ(items[1]->m_background->Color(), DebugMenuItem::HighlightColor);
  // The first of these two steps goes from index 1 to 2, and the second stays there, since the
  // selection does not wrap.
  builder.SelectNext();
  builder.SelectNext();
  EXPECT_EQ(builder.Current(), items[2]);
  EXPECT_FALSE(items[1]->IsSelected());
  builder.ClearSelection();
  builder.SelectPrevious();
  EXPECT_EQ(builder.Current(), items[0]);
}

TEST_F(MenuBuilderTest, AButtonRunsOnClickAndOnSubmitWhileSelected) {
  int clicks = 0;
  auto row = builder.AddButton("go", [&] { ++clicks; });
  row->Control->OnClick().Invoke();
  DebugMenuItem* item = Items()[0];
  item->Submit();  // not selected: ignored
  EXPECT_EQ(clicks, 1);
  builder.SelectPrevious();
  builder.SubmitCurrent();
  EXPECT_EQ(clicks, 2);
}

TEST_F(MenuBuilderTest, AGroupHeaderClickFoldsItsRows) {
  DebugMenuItem* group = builder.BeginGroup("Fold");
  auto row = builder.AddButton("x", {});
  builder.EndGroup();
  // Folding switches off the line that holds the row and leaves the row in the list, so Items()
  // still has one entry while it is hidden.
  engine::GameObject* line = row->Control->GetTransform()->Parent()->GetGameObject();
  group->GetComponent<engine::ui::Button>()->OnClick().Invoke();
  EXPECT_FALSE(line->ActiveSelf());
  EXPECT_EQ(Items().size(), 1u);
  group->GetComponent<engine::ui::Button>()->OnClick().Invoke();
  EXPECT_TRUE(line->ActiveSelf());
}

TEST_F(MenuBuilderTest, ASearchableDropdownRowKeepsItsChosenTextAndReportsOnlyChoices) {
  std::vector<int> reported;
  auto row = builder.AddSearchableDropdown("find", 2, {"alpha", "beta", "gamma"}, [&](int i) { reported.push_back(i); });
  world.Step(2);
  EXPECT_EQ(row->Control->m_inputField->GetText(), "gamma");
  EXPECT_TRUE(reported.empty());
  // Text equal to a whole option counts as a choice and is reported at once, with no world step in
  // between.
  row->Control->m_inputField->SetText("beta");
  EXPECT_EQ(reported, std::vector<int>{1});
  // An index past the end throws here, whereas AddDropdown clamps it.
  EXPECT_THROW(builder.AddSearchableDropdown("bad", 5, {"a"}, {}), engine::ArgumentOutOfRangeException);
}

TEST_F(MenuBuilderTest, ARowKindWithoutPrefabFailsAndAddsNothing) {
  // The menu fixture has no prefab for this kind of row. The failure must come before the row is
  // listed, or a half-made item would remain.
  EXPECT_THROW(builder.AddSwitch("off", "on", false, {}), engine::NullReferenceException);
  EXPECT_TRUE(Items().empty());
}

}  // namespace
}  // namespace game::debugconsole
