/*
 * Checks the console's single widgets: the number spinner, date editor, toggle switch, searchable
 * dropdown, notice panel and the strip that passes clicks through or reads swipes. Each test
 * builds its widget by hand on a canvas, most of them on an inactive object or before the first
 * step, so that its parts are set before it starts. Input comes from a scripted mouse or from
 * calling the event handlers directly, and time moves only through world steps, which makes frame
 * counts and delays exact.
 */
#include <gtest/gtest.h>

#include "engine/input/Mouse.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputSystemUIInputModule.h"
#include "game/debugconsole/ConsoleTrigger.h"
#include "game/debugconsole/DateTimeEditor.h"
#include "game/debugconsole/DebugToggleSwitch.h"
#include "game/debugconsole/DebugWindowManager.h"
#include "game/debugconsole/NumberSpinner.h"
#include "game/debugconsole/ResizablePanel.h"
#include "game/debugconsole/SearchableDropdown.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace game::debugconsole {
namespace {

using engine::GameObject;
using namespace engine::ui::testsupport;

class WidgetTest : public ::testing::Test {
 protected:
  NumberSpinner* MakeSpinner(int min, int max, int value) {
    GameObject* go = MakeBox("Spinner", canvas, {60, 20});
    // Kept inactive while it is put together, so the spinner does not start before its label and
    // buttons are there.
    go->SetActive(false);
    auto* s = go->AddComponent<NumberSpinner>();
    s->m_label = MakeBox("Value", go, {40, 20})->AddComponent<engine::ui::Text>();
    s->m_increaseButton = MakeBox("Up", go, {10, 20})->AddComponent<engine::ui::EventTrigger>();
    s->m_decreaseButton = MakeBox("Down", go, {10, 20})->AddComponent<engine::ui::EventTrigger>();
    s->SetMax(max);
    s->SetMin(min);
    // Set last, because SetMax can pull the current value down.
    s->SetValue(value);
    go->SetActive(true);
    return s;
  }
  // Sends the press straight to the trigger, without a hit test. The spinner watches the real
  // mouse button to know how long it is held, so tests also press the scripted mouse and end the
  // hold by releasing it.
  void Press(engine::ui::EventTrigger* button) {
    engine::ui::PointerEventData data;
    button->OnPointerDown(data);
  }

  engine::testing::TestWorld world;
  engine::Mouse& mouse = engine::ScriptedInput::AddMouse();
  // Needs the world to exist already, so it has to stay below it.
  GameObject* canvas = MakeCanvas()->GetGameObject();
};

TEST_F(WidgetTest, ASpinnerWrapsAndRepeatsWhileHeld) {
  NumberSpinner* s = MakeSpinner(1, 12, 12);
  world.Step();
  EXPECT_EQ(s->m_label->GetText(), "12");
  engine::ScriptedInput::Press(mouse.LeftButton());
  Press(s->m_increaseButton.Get());
  world.Step();
  engine::ScriptedInput::Release(mouse.LeftButton());
  world.Step();
  EXPECT_EQ(s->Value(), 1);  // a short press steps once, past Max to Min
  EXPECT_FALSE(s->IsHolding());

  engine::ScriptedInput::Press(mouse.LeftButton());
  Press(s->m_decreaseButton.Get());
  // The value was 1, the minimum, so one step down wraps to 12.
  world.Step();
  EXPECT_EQ(s->Value(), 12);  // the first frame steps
  // Counting the first step as frame 0, frames 1 to 14 change nothing, frame 15 gives 11, frame 16
  // nothing and frame 17 gives 10.
  world.Step(14);
  EXPECT_EQ(s->Value(), 12);
  world.Step();
  EXPECT_EQ(s->Value(), 11);  // 15 frames after the first step
  world.Step();
  EXPECT_EQ(s->Value(), 11);
  world.Step();
  EXPECT_EQ(s->Value(), 10);  // then every second frame
  engine::ScriptedInput::Release(mouse.LeftButton());
  world.Step();
}

TEST_F(WidgetTest, ASpinnerFormatFollowsItsMaximumAndItsSettersKeepTheRange) {
  NumberSpinner* minute = MakeSpinner(0, 59, 5);
  NumberSpinner* year = MakeSpinner(1, 9999, 2024);
  world.Step();
  // A maximum of 59 has two digits, so 5 is padded to "05".
  EXPECT_EQ(minute->m_label->GetText(), "05");
  EXPECT_EQ(year->m_label->GetText(), "2024");
  NumberSpinner* s = MakeSpinner(0, 99, 9);
  s->SetMax(5);
  EXPECT_EQ(s->Value(), 5);
  // The range is applied by SetMax, which lowered 9 to 5, and not by SetValue: 20 is stored as
  // given although the maximum is 5.
  s->SetValue(20);
  EXPECT_EQ(s->Value(), 20);
}

TEST_F(WidgetTest, TheDateEditorLimitsTheDayToItsMonth) {
  GameObject* go = MakeBox("DateTime", canvas, {300, 40});
  go->SetActive(false);
  auto* editor = go->AddComponent<DateTimeEditor>();
  // The place in the list decides the meaning: index 0 is the year, and so gets the larger
  // maximum, and index 2 is the day.
  for (int i = 0; i < 6; ++i) editor->m_spinners.emplace_back(MakeSpinner(0, i == 0 ? 9999 : 59, 1));
  GameObject* sw = MakeBox("Utc", go, {40, 20});
  auto* toggle = sw->AddComponent<DebugToggleSwitch>();
  toggle->SetTargetGraphic(sw->AddComponent<engine::ui::Image>());
  toggle->m_knob = Rt(MakeBox("Knob", sw, {10, 20}));
  toggle->SetIsOn(true);
  editor->m_utcSwitch = toggle;
  editor->m_label = MakeBox("Date", go, {100, 20})->AddComponent<engine::ui::Text>();
  go->SetActive(true);
  world.Step();
  editor->SetValue(DebugDateTime::Make(2024, 2, 10, 12, 0, 0, DateTimeKind::Utc));
  editor->m_spinners[2]->SetValue(31);
  // February 2024 has 29 days. The editor lowers the day spinner's maximum to 29 during these
  // steps, and that takes the value down from 31.
  world.Step(2);
  EXPECT_EQ(editor->m_spinners[2]->Max(), 29);
  EXPECT_EQ(editor->m_spinners[2]->Value(), 29);
  editor->Apply();
  ASSERT_TRUE(editor->Value());
  EXPECT_EQ(*editor->Value(), DebugDateTime::Make(2024, 2, 29, 12, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(editor->m_label->GetText(), "2024-02-29 12:00:00");
  editor->m_spinners[0]->SetValue(2023);  // the year alone does not move the limit
  // The spinners now read 29 February 2023, a day that does not exist. The failed Apply leaves the
  // earlier date in place.
  EXPECT_THROW(editor->Apply(), engine::ArgumentOutOfRangeException);
  EXPECT_EQ(editor->Value()->year, 2024);
}

TEST_F(WidgetTest, ASwitchReportsEverySetAndMovesItsKnob) {
  GameObject* go = MakeBox("Switch", canvas, {60, 20});
  auto* s = go->AddComponent<DebugToggleSwitch>();
  s->SetTargetGraphic(go->AddComponent<engine::ui::Image>());
  s->m_knob = Rt(MakeBox("Knob", go, {20, 20}));
  std::vector<bool> values;
  // A new subscriber gets the current state at once, which is the leading false in the expected
  // list. The second SetIsOn(true) is reported as well, although nothing changed.
  auto sub = s->OnValueChangedAsObservable().Subscribe([&](const bool& b) { values.push_back(b); });
  s->SetIsOn(true);
  s->SetIsOn(true);
  EXPECT_EQ(values, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(s->m_knob->AnchorMin(), (engine::Vector2{1, 0}));
  EXPECT_EQ(s->TargetGraphic()->Color(), s->OnColor());
  sub->Dispose();
}

// Wires the search field, list and no-match notice on an inactive object, then steps once so that
// the widget has started before it gets its options. Subscribing comes last, so only what happens
// from then on is recorded.
class SearchableDropdownTest : public WidgetTest {
 protected:
  void SetUp() override {
    GameObject* go = MakeBox("Search", canvas, {300, 30});
    go->SetActive(false);
    widget = go->AddComponent<SearchableDropdown>();
    GameObject* field = MakeBox("Field", go, {100, 30});
    widget->m_inputField = field->AddComponent<engine::ui::InputField>();
    widget->m_dropdown = MakeBox("Dropdown", go, {100, 30})->AddComponent<engine::ui::Dropdown>();
    widget->m_noMatch = MakeBox("NoMatch", go, {100, 30});
    widget->m_noMatch->SetActive(false);
    go->SetActive(true);
    world.Step();
    widget->SetOptions({"red apple", "green apple", "red pepper", "banana"});
    chosen = widget->Chosen().Subscribe([&](const int& i) { reported.push_back(i); });
  }
  void Type(const std::string& text) { widget->m_inputField->SetText(text); }

  SearchableDropdown* widget = nullptr;
  engine::rx::DisposablePtr chosen;
  std::vector<int> reported;
};

TEST_F(SearchableDropdownTest, TypingFiltersOneSecondAfterTheLastKeystrokeMostWordsFirst) {
  Type("red ap");  // the first text after SetOptions is not typing
  Type("red apple");
  world.StepSeconds(0.5f);
  // Restarts the wait. After 0.9 s more, 1.4 s have passed since "red apple" but less than one
  // second since this text, so the list is still the full one; 0.2 s later it is filtered.
  Type("apple red");
  world.StepSeconds(0.9f);
  EXPECT_EQ(widget->m_dropdown->Options().size(), 4u);  // not updated yet
  world.StepSeconds(0.2f);
  const auto& shown = widget->m_dropdown->Options();
  ASSERT_EQ(shown.size(), 3u);
  // Word order does not matter: "red apple" has both words and comes first. The other two have one
  // word each and keep their order from the full list, and "banana" has none and is left out.
  EXPECT_EQ(shown[0].m_Text, "red apple");  // both words
  EXPECT_EQ(shown[1].m_Text, "green apple");
  EXPECT_EQ(shown[2].m_Text, "red pepper");
}

TEST_F(SearchableDropdownTest, OneMatchFillsTheSearchAndReportsItsIndexInTheFullList) {
  // Takes the place of the first text, which is not treated as typing, so that "nana" is the one
  // that starts a search.
  Type("x");
  Type("nana");
  world.StepSeconds(1.1f);
  EXPECT_EQ(widget->m_inputField->GetText(), "banana");
  // The reported index is the place in the full list, 3, not the place in the filtered list, which
  // would be 0.
  EXPECT_EQ(reported.back(), 3);
  Type("zzz");
  world.StepSeconds(1.1f);
  EXPECT_TRUE(widget->m_noMatch->ActiveSelf());
  EXPECT_EQ(widget->m_dropdown->Options().size(), 1u);  // the list stays as it was
  chosen->Dispose();
}

TEST(EventPassThroughSwipe, ALeftSwipeClosesAndAMostlyVerticalDragDoesNothing) {
  engine::testing::TestWorld world;
  GameObject* go = MakeUi("Strip", MakeCanvas()->GetGameObject());
  auto* strip = go->AddComponent<EventPassThrough>();
  int opened = 0, closed = 0;
  auto o = strip->OpenRequested().Subscribe([&](const engine::rx::Unit&) { ++opened; });
  auto c = strip->CloseRequested().Subscribe([&](const engine::rx::Unit&) { ++closed; });
  engine::ui::PointerEventData drag;
  // The swipe is judged from where the press began to where the drag ended: here 200 to the left,
  // which asks to close. The next drag goes 10 left but 180 down and is ignored, and the last goes
  // 200 to the right and asks to open.
  drag.pressPosition = {300, 200};
  drag.position = {100, 200};
  strip->OnEndDrag(drag);
  EXPECT_EQ(closed, 1);
  drag.position = {290, 20};
  strip->OnEndDrag(drag);
  drag.pressPosition = {100, 200};
  drag.position = {300, 200};
  strip->OnEndDrag(drag);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(opened, 1);
  o->Dispose();
  c->Dispose();
}

TEST_F(WidgetTest, TheNoticePanelSlidesUpWaitsAndSlidesBackOncePerReset) {
  GameObject* go = MakeBox("Notice", canvas, {400, 80});
  auto* panel = go->AddComponent<ResizablePanel>();
  panel->m_rect = Rt(go);
  world.Step();
  EXPECT_THROW(panel->Set("t", "b", 0), engine::ArgumentOutOfRangeException);  // no icons
  panel->Reset({1280, 720});
  EXPECT_FALSE(go->ActiveSelf());
  // The numbers fit a 400x80 panel measured from the centre of the screen: x is 640 - 200 = 440,
  // at the right edge, and y is -(360 + 40) = -400, just below the bottom. Shown, it sits at -(360
  // - 40) = -320.
  EXPECT_EQ(panel->m_rect->AnchoredPosition(), (engine::Vector2{440, -400}));
  auto show = panel->ShowForAsync(1000, {});
  EXPECT_TRUE(go->ActiveSelf());
  // A second show without a new Reset fails through its result, and the first one carries on
  // undisturbed.
  EXPECT_THROW(panel->ShowForAsync(10, {}).GetResult(), engine::InvalidOperationException);
  world.StepSeconds(0.6f);
  EXPECT_EQ(panel->m_rect->AnchoredPosition(), (engine::Vector2{440, -320}));
  // After 2.3 s in all, the slide up, the wait and the slide back are over, and the panel is
  // hidden again.
  world.StepSeconds(1.7f);
  EXPECT_TRUE(show.IsCompleted());
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_EQ(panel->m_rect->AnchoredPosition(), (engine::Vector2{440, -400}));
}

TEST(EventPassThroughForwarding, WhileClosedAClickReachesTheButtonRightBelow) {
  engine::testing::TestWorld world;
  engine::Mouse& mouse = engine::ScriptedInput::AddMouse();
  GameObject* es = GameObject::Create("EventSystem");
  es->AddComponent<engine::ui::EventSystem>();
  es->AddComponent<engine::ui::InputSystemUIInputModule>();
  GameObject* canvas = MakeCanvas()->GetGameObject();
  canvas->AddComponent<engine::ui::GraphicRaycaster>();
  GameObject* below = MakeBox("Below", canvas, {100, 100});
  below->AddComponent<engine::ui::Image>();
  int clicks = 0;
  below->AddComponent<engine::ui::Button>()->OnClick().AddListener([&] { ++clicks; });
  // The same size as the button and added after it, so it lies on top and gets the click first.
  // Its image is fully transparent but still takes hits.
  GameObject* strip = MakeBox("Strip", canvas, {100, 100});
  strip->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0});
  auto* pass = strip->AddComponent<EventPassThrough>();
  // Each change of input gets its own step, so that the input module sees the move, the press and
  // the release in separate frames.
  auto click = [&] {
    engine::ScriptedInput::MoveMouse(mouse, {960, 540});  // the centre of the 1920x1080 canvas
    world.Step();
    engine::ScriptedInput::Press(mouse.LeftButton());
    world.Step();
    engine::ScriptedInput::Release(mouse.LeftButton());
    world.Step();
  };
  click();
  EXPECT_EQ(clicks, 1);

  GameObject* managerObject = MakeUi("Manager", canvas);
  managerObject->SetActive(false);  // not started: open, as made
  auto* manager = managerObject->AddComponent<DebugWindowManager>();
  pass->Setup(manager);
  ASSERT_TRUE(manager->IsOpen());
  // With an open manager the strip keeps the click to itself, so the button's count stays at 1.
  click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace game::debugconsole
