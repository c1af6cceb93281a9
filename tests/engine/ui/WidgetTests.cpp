// Dropdown, input field and event trigger driven through the event system.

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputSystemUIInputModule.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using namespace testsupport;

// Tests act on scripted devices and let the input module and event system carry the events to the
// widgets, so focus, selection and hit testing take part as well.
class WidgetTest : public ::testing::Test {
 protected:
  // The raycaster goes on the canvas so that pointer positions can be matched to the graphics on
  // it. The world is a member, so it already exists when this runs.
  void SetUp() override {
    ScriptedInput::AddKeyboard();
    m_mouse = &ScriptedInput::AddMouse();
    GameObject* es = GameObject::Create("EventSystem");
    m_events = es->AddComponent<EventSystem>();
    es->AddComponent<InputSystemUIInputModule>();
    m_canvas = MakeCanvas();
    m_canvas->GetGameObject()->AddComponent<GraphicRaycaster>();
  }
  // Press and release each get a step of their own, so that the key is seen down in one frame and
  // up in a later one.
  void Tap(Key key) {
    ScriptedInput::PressKey(key);
    m_world.Step();
    ScriptedInput::ReleaseKey(key);
    m_world.Step();
  }
  // The move gets its own step, so the pointer is already over its target when the button goes
  // down.
  void Click(Vector2 screenPoint) {
    ScriptedInput::MoveMouse(*m_mouse, screenPoint);
    m_world.Step();
    ScriptedInput::Press(m_mouse->LeftButton());
    m_world.Step();
    ScriptedInput::Release(m_mouse->LeftButton());
    m_world.Step();
  }
  testing::TestWorld m_world;
  Mouse* m_mouse = nullptr;
  EventSystem* m_events = nullptr;
  Canvas* m_canvas = nullptr;
};

TEST_F(WidgetTest, DropdownOpensItsListAndTakesTheChosenOption) {
  GameObject* go = MakeBox("Dropdown", m_canvas->GetGameObject(), {200, 40});
  go->AddComponent<Image>();
  GameObject* caption = MakeBox("Label", go, {200, 40});
  Text* captionText = caption->AddComponent<Text>();
  // Template: a column of items below the dropdown, each a toggle with a label.
  GameObject* tmpl = MakeBox("Template", go, {200, 120});
  Rt(tmpl)->SetAnchoredPosition({0, -100});
  auto* column = tmpl->AddComponent<VerticalLayoutGroup>();
  column->SetChildForceExpandHeight(false);
  GameObject* item = MakeBox("Item", tmpl, {200, 30});
  item->AddComponent<Image>();
  item->AddComponent<LayoutElement>()->SetPreferredHeight(30);
  item->AddComponent<Toggle>();
  MakeBox("Item Label", item, {200, 30})->AddComponent<Text>();
  auto* dropdown = go->AddComponent<Dropdown>();
  dropdown->SetTemplate(Rt(tmpl));
  dropdown->SetCaptionText(captionText);
  dropdown->AddOptions({"日本語", "Русский", "English"});
  // Not a valid index, so a later 1 can only come from the listener.
  int changed = -1;
  dropdown->OnValueChanged().AddListener([&](int v) { changed = v; });
  m_world.Step();
  // The first step has hidden the template and put the first option's text in the caption.
  EXPECT_FALSE(tmpl->ActiveSelf());
  EXPECT_EQ(captionText->GetText(), "日本語");

  // Enter goes to the selected object, so the dropdown has to be selected first.
  dropdown->Select();
  Tap(Key::Enter);
  ASSERT_TRUE(dropdown->IsExpanded());
  ASSERT_EQ(dropdown->Items().size(), 3u);
  // Opening selects the item of the current value, 0, which is why one Down is enough to reach
  // item 1.
  EXPECT_EQ(m_events->CurrentSelectedGameObject(), dropdown->Items()[0]->GetGameObject());
  Tap(Key::DownArrow);
  EXPECT_EQ(m_events->CurrentSelectedGameObject(), dropdown->Items()[1]->GetGameObject());
  Tap(Key::Enter);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(captionText->GetText(), "Русский");
  // With the selection back on the dropdown, the next Enter can open it without another Select.
  EXPECT_EQ(m_events->CurrentSelectedGameObject(), go);

  // Escape closes the list without a change.
  Tap(Key::Enter);
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap(Key::Escape);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 1);
}

TEST_F(WidgetTest, InputFieldEditsSubmitsAndCancels) {
  GameObject* go = MakeBox("Input", m_canvas->GetGameObject(), {300, 40});
  go->AddComponent<Image>();
  Text* label = MakeBox("Text", go, {300, 40})->AddComponent<Text>();
  Text* placeholder = MakeBox("Placeholder", go, {300, 40})->AddComponent<Text>();
  placeholder->SetText("名前 / Имя");
  auto* field = go->AddComponent<InputField>();
  field->SetTextComponent(label);
  field->SetPlaceholder(placeholder);
  // The limit counts characters, not bytes: of the ten letters appended below, six stay, though
  // those six take twelve bytes in UTF-8.
  field->SetCharacterLimit(6);
  std::string submitted, ended;
  field->OnSubmitText().AddListener([&](std::string s) { submitted = s; });
  field->OnEndEdit().AddListener([&](std::string s) { ended = s; });
  m_world.Step();
  EXPECT_TRUE(placeholder->IsEnabled());

  field->Select();
  m_world.Step();
  ASSERT_TRUE(field->IsFocused());
  // Focus alone hides the placeholder, as the field is still empty here.
  EXPECT_FALSE(placeholder->IsEnabled());
  field->AppendText("Ива");
  field->AppendText("новский");  // past the limit of 6 characters
  EXPECT_EQ(field->GetText(), "Иванов");
  Tap(Key::Backspace);
  EXPECT_EQ(field->GetText(), "Ивано");
  Tap(Key::LeftArrow);  // moves stay with the text while editing
  EXPECT_EQ(m_events->CurrentSelectedGameObject(), go);
  // Enter raises both the submit and the end-edit event and leaves the field selected, so the next
  // Enter starts a new edit.
  Tap(Key::Enter);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(submitted, "Ивано");
  EXPECT_EQ(ended, "Ивано");
  EXPECT_EQ(label->GetText(), "Ивано");

  // Editing again and cancelling restores the text.
  Tap(Key::Enter);
  ASSERT_TRUE(field->IsFocused());
  field->AppendText("x");
  Tap(Key::Escape);
  EXPECT_FALSE(field->IsFocused());
  // Cancelling goes back to the text as it stood when this edit began, not to an empty field.
  EXPECT_EQ(field->GetText(), "Ивано");
}

TEST_F(WidgetTest, EventTriggerAnswersPointerAndSelectionEvents) {
  GameObject* go = MakeBox("Hot Spot", m_canvas->GetGameObject(), {100, 100});
  go->AddComponent<Image>();
  auto* trigger = go->AddComponent<EventTrigger>();
  int enters = 0, clicks = 0, selects = 0;
  trigger->On(EventTriggerType::PointerEnter).AddListener([&](BaseEventData&) { ++enters; });
  trigger->On(EventTriggerType::PointerClick).AddListener([&](BaseEventData&) { ++clicks; });
  trigger->On(EventTriggerType::Select).AddListener([&](BaseEventData&) { ++selects; });
  m_world.Step();
  // The box is centred on the canvas, so the click has to land near the middle of the screen,
  // which is this point at 1920 by 1080.
  Click({960, 540});
  // The click takes three steps with the pointer resting on the box, yet it enters only once.
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(clicks, 1);
  m_events->SetSelectedGameObject(go);
  // Read without a step, so the event is raised within the call itself. A total of one also shows
  // that the click before it selected nothing here.
  EXPECT_EQ(selects, 1);
}

}  // namespace
}  // namespace engine::ui
