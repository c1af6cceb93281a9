// The event system and the widgets: navigation by keyboard and controller, pointer clicks that reach
// only the topmost, unmasked, raycast-blocking button, scroll views clamped at their ends, persistent
// and runtime listeners.

#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputSystemUIInputModule.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using namespace testsupport;

// Gives each test a fresh world with a scripted keyboard, mouse and gamepad, an event system with
// its input module, and a canvas that can be raycast. Tests queue device input and then step the
// world, since the event system reacts to input only when a frame runs. The pointers refer to
// things made in SetUp and are meant for use within one test.
class InteractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_keyboard = &ScriptedInput::AddKeyboard();
    m_mouse = &ScriptedInput::AddMouse();
    m_pad = &ScriptedInput::AddGamepad();
    GameObject* es = GameObject::Create("EventSystem");
    m_events = es->AddComponent<EventSystem>();
    es->AddComponent<InputSystemUIInputModule>();
    m_canvas = MakeCanvas();
    m_canvas->GetGameObject()->AddComponent<GraphicRaycaster>();
  }

  // centre is relative to the parent's centre, so a button inside a moved parent is offset by that
  // parent's position too.
  Button* MakeButton(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size = {100, 40}) {
    GameObject* go = MakeBox(name, parent, size);
    Rt(go)->SetAnchoredPosition(centre);
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
  }

  // Screen point of the centre of a button (the canvas is 1920x1080, centred).
  static Vector2 Screen(Vector2 centre) { return centre + Vector2(960, 540); }

  // Press and release fall in separate frames, so two taps in a row count as two presses and not
  // as one held key.
  void Tap(Key key) {
    ScriptedInput::PressKey(key);
    m_world.Step();
    ScriptedInput::ReleaseKey(key);
    m_world.Step();
  }

  // Takes three frames: the pointer arrives first, so that the press already finds the button
  // under it, and the release follows a frame later.
  void Click(Vector2 screenPoint) {
    ScriptedInput::MoveMouse(*m_mouse, screenPoint);
    m_world.Step();
    ScriptedInput::Press(m_mouse->LeftButton());
    m_world.Step();
    ScriptedInput::Release(m_mouse->LeftButton());
    m_world.Step();
  }

  GameObject* Selected() const { return m_events->CurrentSelectedGameObject(); }

  // As a member it exists before SetUp runs, so the engine is up when the devices and objects are
  // created.
  testing::TestWorld m_world;
  Keyboard* m_keyboard = nullptr;
  Mouse* m_mouse = nullptr;
  Gamepad* m_pad = nullptr;
  EventSystem* m_events = nullptr;
  Canvas* m_canvas = nullptr;
};

TEST_F(InteractionTest, KeyboardAndControllerNavigateAGridAndSkipADisabledButton) {
  Button* grid[3][3];
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Columns lie at x = -150, 0, 150 and rows at y = 60, 0, -60. y points up, so row 0 is the
      // top row and DownArrow raises the row index.
      grid[row][col] = MakeButton("B" + std::to_string(row) + std::to_string(col), m_canvas->GetGameObject(),
                                  {static_cast<float>(col - 1) * 150.0f, static_cast<float>(1 - row) * 60.0f});
    }
  }
  // The centre is the direct neighbour below B01, so moving down from there has to look past it.
  grid[1][1]->SetInteractable(false);
  m_events->SetFirstSelectedGameObject(grid[0][0]->GetGameObject());
  // The first selection is made when a frame runs, not by the setter above.
  m_world.Step();
  ASSERT_EQ(Selected(), grid[0][0]->GetGameObject());

  Tap(Key::RightArrow);
  EXPECT_EQ(Selected(), grid[0][1]->GetGameObject());
  Tap(Key::DownArrow);  // through the disabled centre to the bottom row
  EXPECT_EQ(Selected(), grid[2][1]->GetGameObject());
  Tap(Key::DownArrow);  // the bottom edge: no wrap
  EXPECT_EQ(Selected(), grid[2][1]->GetGameObject());
  // A tap pressed and released between two frames still moves.
  ScriptedInput::PressKey(Key::LeftArrow);
  // No frame runs between the press and the release. The key is already up when the world steps,
  // so the move depends on the press being remembered and not on the key's current state.
  ScriptedInput::ReleaseKey(Key::LeftArrow);
  m_world.Step();
  EXPECT_EQ(Selected(), grid[2][0]->GetGameObject());

  // The controller's d-pad moves the same way; holding it repeats after the delay.
  InputControl& up = *m_pad->Dpad().Children()[0];
  ScriptedInput::Press(up);
  m_world.Step();
  EXPECT_EQ(Selected(), grid[1][0]->GetGameObject());
  // The control stays held through both waits. After about 0.3 s nothing has repeated, and by 0.6
  // s the selection has moved on, so the first repeat falls in between. Further repeats would not
  // show, as row 0 is the top edge.
  m_world.StepSeconds(0.3f);
  EXPECT_EQ(Selected(), grid[1][0]->GetGameObject());
  m_world.StepSeconds(0.3f);
  EXPECT_EQ(Selected(), grid[0][0]->GetGameObject());
  // Let go before the submit check, so that the held direction plays no part in it.
  ScriptedInput::Release(up);
  m_world.Step();

  // Submit clicks the selection; the disabled button takes no selection.
  int clicks = 0;
  grid[0][0]->OnClick().AddListener([&] { ++clicks; });
  ScriptedInput::Press(m_pad->ButtonSouth());
  m_world.Step();
  // The click comes with the press of the button; no release has been sent yet.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(grid[1][1]->CurrentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_EQ(grid[0][0]->CurrentSelectionState(), Selectable::SelectionState::Selected);
}

// Sets up three overlaps on one canvas: two stacked buttons at the centre, one masked away on the
// right, and one behind a group that lets raycasts through on the left. Every button counts its
// clicks, so a click that reaches the wrong one shows up too.
TEST_F(InteractionTest, AClickReachesOnlyTheTopmostReachableButton) {
  GameObject* root = m_canvas->GetGameObject();
  // Same place and size as Over, so only the drawing order decides between them.
  Button* under = MakeButton("Under", root, {0, 0});
  Button* over = MakeButton("Over", root, {0, 0});  // later sibling: drawn on top
  // A button masked away: its rectangle lies outside its mask's.
  GameObject* mask = MakeBox("Mask", root, {100, 100});
  Rt(mask)->SetAnchoredPosition({400, 0});
  mask->AddComponent<RectMask2D>();
  Button* masked = MakeButton("Masked", mask, {0, 100});  // centre at (400, 100): outside the mask
  // A button under a canvas group that lets raycasts through, over another button.
  Button* behind = MakeButton("Behind", root, {-400, 0});
  GameObject* group = MakeBox("Group", root, {200, 200});
  Rt(group)->SetAnchoredPosition({-400, 0});
  group->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  // At the group's centre, so it covers Behind exactly and is drawn over it.
  Button* ghost = MakeButton("Ghost", group, {0, 0});

  int counts[5] = {};
  Button* all[5] = {under, over, masked, behind, ghost};
  // i is captured by value because it changes with each pass, while counts is shared by reference.
  for (int i = 0; i < 5; ++i) all[i]->OnClick().AddListener([&counts, i] { ++counts[i]; });

  Click(Screen({0, 0}));
  // The mask covers y from -50 to 50 and the button y from 80 to 120, so this point is on the
  // button but outside the mask.
  Click(Screen({400, 100}));
  Click(Screen({-400, 0}));
  EXPECT_EQ(counts[0], 0);  // under
  EXPECT_EQ(counts[1], 1);  // over
  EXPECT_EQ(counts[2], 0);  // masked away: nothing there is hit
  EXPECT_EQ(counts[3], 1);  // behind the group that does not block
  EXPECT_EQ(counts[4], 0);
  // A click also selects the button it lands on, and Behind took the last one.
  EXPECT_EQ(Selected(), behind->GetGameObject());

  // Pressing on one button and releasing over another clicks neither.
  ScriptedInput::MoveMouse(*m_mouse, Screen({0, 0}));
  m_world.Step();
  ScriptedInput::Press(m_mouse->LeftButton());
  m_world.Step();
  ScriptedInput::MoveMouse(*m_mouse, Screen({-400, 0}));
  m_world.Step();
  ScriptedInput::Release(m_mouse->LeftButton());
  m_world.Step();
  // Both counts are still the 1 from the clicks above.
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(counts[3], 1);
}

// The view is 200 high and its content 1000, which leaves 800 units of travel. The content's y
// runs from 0 at the top to 800 at the bottom, while the normalized position runs the other way,
// from 1 to 0.
TEST_F(InteractionTest, ClampedScrollViewStopsAtBothEnds) {
  GameObject* view = MakeBox("Scroll View", m_canvas->GetGameObject(), {300, 200});
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = MakeUi("Content", view);
  // Anchored along the view's top edge with the pivot at the content's own top, so the content
  // takes the view's width and its anchored y equals the distance scrolled.
  Rt(content)->SetAnchorMin({0, 1});
  Rt(content)->SetAnchorMax({1, 1});
  Rt(content)->SetPivot({0.5f, 1});
  Rt(content)->SetSizeDelta({0, 1000});
  scroll->SetContent(Rt(content));
  scroll->SetHorizontal(false);
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  // One wheel notch then moves the content 100 units.
  scroll->SetScrollSensitivity(100);
  m_world.Step();
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // at the top

  // The wheel acts on what lies under the pointer, so the pointer must be over the view first.
  ScriptedInput::MoveMouse(*m_mouse, Screen({0, 0}));
  m_world.Step();
  for (int i = 0; i < 20; ++i) {  // 2000 units down: clamped at the bottom
    ScriptedInput::Scroll(*m_mouse, {0, -1});
    m_world.Step();
  }
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
  EXPECT_NEAR(Rt(content)->AnchoredPosition().y, 800, 1e-3f);
  for (int i = 0; i < 3; ++i) {
    ScriptedInput::Scroll(*m_mouse, {0, 1});
    m_world.Step();
  }
  // Three notches back up from the bottom: 800 - 3 * 100 = 500.
  EXPECT_NEAR(Rt(content)->AnchoredPosition().y, 500, 1e-3f);
  // 1 - 500 / 800 = 0.375.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.375f, 1e-4f);
  // Five notches would reach the top; the other fifteen must change nothing.
  for (int i = 0; i < 20; ++i) {
    ScriptedInput::Scroll(*m_mouse, {0, 1});
    m_world.Step();
  }
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);
  EXPECT_NEAR(Rt(content)->AnchoredPosition().y, 0, 1e-3f);

  // Set directly; a drag past the end is clamped too.
  scroll->SetVerticalNormalizedPosition(0.5f);
  // Half of the 800 units of travel, in effect without a frame in between.
  EXPECT_NEAR(Rt(content)->AnchoredPosition().y, 400, 1e-3f);
  // The pointer is dragged 900 units down from the view's centre. The content follows downwards,
  // so its y falls from 400 and would end well below 0 without the clamp.
  ScriptedInput::Press(m_mouse->LeftButton());
  m_world.Step();
  for (int y = -20; y >= -900; y -= 110) {  // the drag begins past the threshold, then follows
    ScriptedInput::MoveMouse(*m_mouse, Screen({0, static_cast<float>(y)}));
    m_world.Step();
  }
  EXPECT_NEAR(Rt(content)->AnchoredPosition().y, 0, 1e-3f);
  ScriptedInput::Release(m_mouse->LeftButton());
  // Half a second without input shows that nothing carries the content away from the end after the
  // release.
  m_world.Step(30);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);
}

// The movement type is left at its default, which the first half shows to be elastic. The content
// is laid out as in the clamped test: y is 0 at the top and 800 at the bottom.
TEST_F(InteractionTest, ElasticScrollViewSpringsBackAndInertiaCarriesOn) {
  GameObject* view = MakeBox("Scroll View", m_canvas->GetGameObject(), {300, 200});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = MakeUi("Content", view);
  Rt(content)->SetAnchorMin({0, 1});
  Rt(content)->SetAnchorMax({1, 1});
  Rt(content)->SetPivot({0.5f, 1});
  Rt(content)->SetSizeDelta({0, 1000});
  scroll->SetContent(Rt(content));
  scroll->SetHorizontal(false);
  m_world.Step();
  // Pulled 300 down past the top: the rubber band gives less than the pull, then it springs back.
  ScriptedInput::MoveMouse(*m_mouse, Screen({0, 0}));
  m_world.Step();
  ScriptedInput::Press(m_mouse->LeftButton());
  m_world.Step();
  for (int y = -20; y >= -300; y -= 20) {
    ScriptedInput::MoveMouse(*m_mouse, Screen({0, static_cast<float>(y)}));
    m_world.Step();
  }
  const float pulled = Rt(content)->AnchoredPosition().y;
  EXPECT_LT(pulled, 0);
  // From the first move at -20 to the last at -300 the pointer travels 280, so content that
  // followed it one to one would reach about -280.
  EXPECT_GT(pulled, -280);
  ScriptedInput::Release(m_mouse->LeftButton());
  // Time for the spring to settle. The check below leaves half a unit, as the approach need not
  // land exactly on 0.
  m_world.StepSeconds(2);
  EXPECT_NEAR(Rt(content)->AnchoredPosition().y, 0, 0.5f);

  // A quick upward fling keeps moving after release and slows to a stop inside the content.
  ScriptedInput::MoveMouse(*m_mouse, Screen({0, -90}));
  m_world.Step();
  ScriptedInput::Press(m_mouse->LeftButton());
  m_world.Step();
  // Five moves of 20 to 40 units, one per frame, give the content its speed at release.
  for (int y = -70; y <= 90; y += 40) {
    ScriptedInput::MoveMouse(*m_mouse, Screen({0, static_cast<float>(y)}));
    m_world.Step();
  }
  ScriptedInput::Release(m_mouse->LeftButton());
  m_world.Step();
  const float released = Rt(content)->AnchoredPosition().y;
  m_world.Step(10);
  // No input arrived during these ten frames, so the extra distance comes from inertia alone.
  EXPECT_GT(Rt(content)->AnchoredPosition().y, released);
  m_world.StepSeconds(5);
  // Compared exactly: a speed that only shrinks by a factor would stay above zero, so it has to be
  // cut off at some point.
  EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
  // 800 is the bottom end, with half a unit to spare.
  EXPECT_LE(Rt(content)->AnchoredPosition().y, 800.5f);
}

// The toggles sit at x = 0, 100 and 200 and the first starts on. Clicking the third has to switch
// the first off through the group.
TEST_F(InteractionTest, ToggleGroupKeepsOneOnAndSliderStepsByKeys) {
  GameObject* root = m_canvas->GetGameObject();
  GameObject* groupObject = MakeUi("Group", root);
  auto* group = groupObject->AddComponent<ToggleGroup>();
  Toggle* toggles[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* go = MakeBox("T" + std::to_string(i), groupObject, {50, 50});
    Rt(go)->SetAnchoredPosition({static_cast<float>(i) * 100, 0});
    go->AddComponent<Image>();
    toggles[i] = go->AddComponent<Toggle>();
    // Set before the toggle joins the group, so the group receives its members with exactly one of
    // them on.
    toggles[i]->SetIsOnWithoutNotify(i == 0);
    toggles[i]->SetGroup(group);
  }
  m_world.Step();
  Click(Screen({200, 0}));
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  Click(Screen({200, 0}));  // may not switch off
  EXPECT_TRUE(toggles[2]->IsOn());

  GameObject* sliderObject = MakeBox("Slider", root, {200, 20});
  // Well below the toggles, so the two parts of the test do not overlap on screen.
  Rt(sliderObject)->SetAnchoredPosition({0, -300});
  auto* slider = sliderObject->AddComponent<Slider>();
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  // Lies below any value the slider takes here, so the last check passes only if the listener was
  // called.
  float last = -1;
  slider->OnValueChanged().AddListener([&](float v) { last = v; });
  // The arrow keys go to the selected object. On a slider they change the value, by one per press
  // with whole numbers, so two taps give 2.
  slider->Select();
  Tap(Key::RightArrow);
  Tap(Key::RightArrow);
  EXPECT_FLOAT_EQ(slider->Value(), 2);
  EXPECT_FLOAT_EQ(last, 2);
}

// A call's m_Target is an id from the same file and may name an object (3, the panel) or a
// component (40, the label's text). Both are defined after the button that refers to them, so
// targets can be resolved only once the later objects exist. m_Mode goes with the argument field
// in use: 6 with the bool, 5 with the string.
constexpr const char* ListenerScene = R"({
  "objects": [
    { "id": 1, "name": "Canvas", "transformType": "RectTransform",
      "components": [ { "type": "Canvas" }, { "type": "GraphicRaycaster" } ] },
    { "id": 2, "name": "Button", "parent": 1, "transformType": "RectTransform",
      "components": [ { "type": "Image" },
                      { "type": "Button", "id": 20, "fields": { "m_OnClick": { "m_PersistentCalls": [
                          { "m_Target": 3, "m_MethodName": "SetActive", "m_Mode": 6, "m_BoolArgument": false },
                          { "m_Target": 40, "m_MethodName": "SetText", "m_Mode": 5, "m_StringArgument": "clicked" } ] } } } ] },
    { "id": 3, "name": "Panel", "parent": 1, "transformType": "RectTransform" },
    { "id": 4, "name": "Label", "parent": 1, "transformType": "RectTransform",
      "components": [ { "type": "Text", "id": 40, "fields": { "m_text": "idle" } } ] }
  ]
})";

// Invokes the loaded button's event twice, before and after RemoveAllListeners, to tell the
// listeners written in the scene from the one added at run time.
TEST(PersistentListenerTest, SceneAuthoredListenersFireAndOutliveRemoveAllListeners) {
  testing::TestWorld world;
  SceneFile::LoadInto(*SceneManager::GetActiveScene(), ListenerScene, "listener-scene.json");
  world.Step();
  // Fatal, because the lookups below dereference what they find and would crash on a scene that
  // failed to load.
  ASSERT_EQ(world.CountLogs(LogType::Error) + world.CountLogs(LogType::Exception), 0);
  Scene* scene = SceneManager::GetActiveScene();
  // Canvas is the only object in the scene text without a parent, so it is root 0.
  GameObject* canvas = scene->RootGameObjects()[0].Raw();
  Button* button = canvas->GetTransform()->Find("Button")->GetGameObject()->GetComponent<Button>();
  GameObject* panel = canvas->GetTransform()->Find("Panel")->GetGameObject();
  Text* label = canvas->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Text>();
  ASSERT_EQ(button->OnClick().PersistentListenerCount(), 2);

  int runtime = 0;
  button->OnClick().AddListener([&] { ++runtime; });
  button->OnClick().Invoke();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(label->GetText(), "clicked");
  EXPECT_EQ(runtime, 1);

  // Switched back on, so that the second Invoke has something visible to undo.
  panel->SetActive(true);
  button->OnClick().RemoveAllListeners();
  EXPECT_EQ(button->OnClick().RuntimeListenerCount(), 0);
  // RemoveAllListeners drops the runtime listener only; the two calls from the scene stay.
  EXPECT_EQ(button->OnClick().PersistentListenerCount(), 2);
  button->OnClick().Invoke();
  EXPECT_FALSE(panel->ActiveSelf());
  // Still 1 from the first Invoke, while the panel went inactive again through its persistent
  // call.
  EXPECT_EQ(runtime, 1);
}

// One event holds a persistent call that cannot be resolved, a listener that throws and a listener
// that records its argument. The last one must still run.
TEST(PersistentListenerTest, UnknownMethodIsAnErrorAndAThrowingListenerDoesNotStopTheRest) {
  testing::TestWorld world;
  GameObject* go = GameObject::Create("Target");
  Event<float> e;
  PersistentCall call;
  // The target is a real object, so only the method name can be at fault.
  call.m_Target = Ref<Object>(go);
  call.m_MethodName = "NoSuchMethod";
  e.PersistentCalls().push_back(call);
  float seen = 0;
  // Added before the recording listener, so the throw comes first and would cut that one off if
  // Invoke let it through.
  e.AddListener([](float) { throw InvalidOperationException("listener failed"); });
  e.AddListener([&](float v) { seen = v; });
  e.Invoke(2.5f);
  EXPECT_FLOAT_EQ(seen, 2.5f);
  EXPECT_TRUE(world.HasLog(LogType::Error, "NoSuchMethod"));
  // Exactly one: the unknown method is logged as an error and not as an exception.
  EXPECT_EQ(world.CountLogs(LogType::Exception), 1);
}

}  // namespace
}  // namespace engine::ui
