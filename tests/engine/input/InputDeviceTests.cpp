// Devices, control paths, raw events and their changed controls, the built-in composites, and
// the desktop backend's mapping of SDL events.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;
using F = InputControlEnumerationFlags;

// A device with a noisy sensor next to a button.
class SensorPad final : public InputDevice {
 public:
  SensorPad() : InputDevice({"SensorPad"}, "Sensor pad") {
    // AddControl returns a reference to the new control. The pointers let tests reach both
    // controls without a path lookup.
    button = &AddControl("button", InputControlType::Button);
    tilt = &AddControl("tilt", InputControlType::Axis, nullptr, false, true);
  }
  InputControl* button;
  InputControl* tilt;
};

// Local paths of the controls a raw event changes, as listeners see them.
struct ChangedControls {
  InputControlEnumerationFlags flags;
  // One inner list per event. An event with no matching controls still adds an empty list, so the
  // outer size counts events.
  std::vector<std::vector<std::string>> perEvent;
  int id = 0;
  explicit ChangedControls(InputControlEnumerationFlags f) : flags(f) {
    // The listener captures this object by pointer, so the object must stay where it is until its
    // destructor removes the listener.
    id = InputSystem::AddEventListener([this](const InputEvent& e, InputDevice& d) {
      std::vector<std::string> names;
      for (InputControl* c : e.EnumerateChangedControls(d, flags)) names.push_back(c->LocalPath());
      perEvent.push_back(names);
    });
  }
  // Without this, the input system would go on calling a lambda whose log is gone.
  ~ChangedControls() { InputSystem::RemoveEventListener(id); }
};

TEST(InputDeviceTests, LayoutsOfEachFamilyMatchTheirOwnPathsAndTheGamepadBase) {
  TestWorld world;
  struct Case {
    GamepadFamily family;
    const char* path;
    bool matches;
  };
  // A path matches the pad's own layout or one that layout derives from, so DualSense answers to
  // DualShockGamepad. Letter case is ignored. A layout match alone is not enough: the control has
  // to exist too.
  const Case cases[] = {
      {GamepadFamily::XInput, "<XInputController>/buttonSouth", true},
      {GamepadFamily::XInput, "<DualShockGamepad>/buttonSouth", false},
      {GamepadFamily::DualSense, "<DualShockGamepad>/buttonSouth", true},
      {GamepadFamily::DualShock3, "<dualshockgamepad>/BUTTONSOUTH", true},
      {GamepadFamily::SwitchPro, "<SwitchProControllerHID>/buttonEast", true},
      {GamepadFamily::SwitchPro, "<XInputController>/buttonEast", false},
      {GamepadFamily::SteamDeck, "<SteamDeckController>/leftStick/up", true},
      {GamepadFamily::Other, "<GenericGamepad>/dpad/left", true},
      {GamepadFamily::Other, "<Gamepad>/rightTrigger", true},
      {GamepadFamily::DualShock4, "<Gamepad>/noSuchButton", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GamepadLayoutName(c.family)) + " " + c.path);
    Gamepad& pad = ScriptedInput::AddGamepad(c.family);
    // Match returns null when nothing fits, so presence is all that is compared.
    EXPECT_EQ(InputControlPath::Match(c.path, pad) != nullptr, c.matches);
    // Leaves no pad behind, so each row starts without the previous one.
    ScriptedInput::Remove(pad);
  }
}

TEST(InputDeviceTests, DevicesGetUniqueNamesAndControlPaths) {
  TestWorld world;
  Gamepad& first = ScriptedInput::AddGamepad(GamepadFamily::XInput);
  Gamepad& second = ScriptedInput::AddGamepad(GamepadFamily::XInput);
  EXPECT_EQ(first.Name(), "XInputController");
  // Only the second device of a layout gets a number, starting at 1.
  EXPECT_EQ(second.Name(), "XInputController1");
  // Control paths start with the unique device name, so the two pads stay distinguishable.
  EXPECT_EQ(second.LeftStick().Children()[0]->Path(), "/XInputController1/leftStick/x");
  EXPECT_THROW(first.GetControl("leftStick/z"), ArgumentException);
}

TEST(InputDeviceTests, StickDirectionsFollowTheAxes) {
  TestWorld world;
  Gamepad& pad = ScriptedInput::AddGamepad();
  ScriptedInput::Move(pad.LeftStick(), {-0.6f, 0.8f});
  world.Step();
  // Each direction is one half of an axis, clamped at zero: x = -0.6 gives left 0.6 and right 0.
  EXPECT_FLOAT_EQ(pad.GetControl("leftStick/left").ReadValue(), 0.6f);
  EXPECT_FLOAT_EQ(pad.GetControl("leftStick/right").ReadValue(), 0.0f);
  EXPECT_FLOAT_EQ(pad.GetControl("leftStick/up").ReadValue(), 0.8f);
  EXPECT_TRUE(pad.GetControl("leftStick/up").IsPressed());
  // Directions are derived from the axes, which is why enumeration leaves them out unless
  // synthetic controls are asked for.
  EXPECT_TRUE(pad.GetControl("leftStick/up").IsSynthetic());
}

TEST(InputDeviceTests, ChangedControlsFollowTheEnumerationFlags) {
  TestWorld world;
  Gamepad& pad = ScriptedInput::AddGamepad();
  // Held before the loop, so writing 1 again later counts as unchanged.
  ScriptedInput::Press(pad.ButtonEast());
  world.Step();
  struct Case {
    const char* name;
    InputControlEnumerationFlags flags;
    std::vector<std::string> expected;
  };
  // One event: the stick to (0.7, 0), buttonEast kept at 1, buttonSouth written with its default 0.
  const Case cases[] = {
      {"leaves only", F::None, {"buttonSouth", "buttonEast", "leftStick/x"}},
      {"default and unchanged skipped", F::IgnoreControlsInDefaultState | F::IgnoreControlsInCurrentState,
       {"leftStick/x"}},
      {"with synthetic", F::IgnoreControlsInDefaultState | F::IgnoreControlsInCurrentState | F::IncludeSyntheticControls,
       {"leftStick/x", "leftStick/right"}},
      {"the game's 23",
       F::IgnoreControlsInDefaultState | F::IgnoreControlsInCurrentState | F::IncludeSyntheticControls |
           F::IncludeNonLeafControls,
       {"leftStick", "leftStick/x", "leftStick/right"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop, after the setup Step, so it hears neither the button press above
    // nor events from other rows.
    ChangedControls seen(c.flags);
    // Setting the three controls in one call queues a single event, which is what the size check
    // below relies on.
    ScriptedInput::Set(pad, {{pad.LeftStick().Children()[0], 0.7f}, {&pad.ButtonEast(), 1.0f}, {&pad.ButtonSouth(), 0.0f}});
    world.Step();
    ASSERT_EQ(seen.perEvent.size(), 1u);
    // Without the skip flags every leaf the event could report is listed; compare the ones named.
    if (c.flags == F::None) {
      for (const std::string& name : c.expected) {
        EXPECT_NE(std::find(seen.perEvent[0].begin(), seen.perEvent[0].end(), name), seen.perEvent[0].end()) << name;
      }
    } else {
      // Order matters here: the stick comes before its axis, and the derived direction comes last.
      EXPECT_EQ(seen.perEvent[0], c.expected);
    }
    // Recentres the stick. Otherwise 0.7 would already be the current value in the next row and be
    // skipped as unchanged.
    ScriptedInput::Move(pad.LeftStick(), {0.0f, 0.0f});
    world.Step();
  }
}

TEST(InputDeviceTests, KeyReleaseAndNoisyControlsListNothingUnderTheGameFlags) {
  TestWorld world;
  const auto flags = F::IgnoreControlsInDefaultState | F::IgnoreControlsInCurrentState |
                     F::IncludeSyntheticControls | F::IncludeNonLeafControls;
  Keyboard& keyboard = ScriptedInput::AddKeyboard();
  SensorPad& sensor = InputSystem::AddDevice<SensorPad>();
  // Pressed and processed before listening starts, so the release below is a real change.
  ScriptedInput::PressKey(Key::A);
  world.Step();
  ChangedControls seen(flags);
  ScriptedInput::QueueCurrentState(keyboard);  // a state event that changes nothing
  ScriptedInput::ReleaseKey(Key::A);           // back to default
  ScriptedInput::Set(*sensor.tilt, 0.9f);      // noise
  ScriptedInput::Set(*sensor.button, 1.0f);
  world.Step();
  // Each of the four queued calls makes its own event, so the lists line up with the calls in
  // order.
  ASSERT_EQ(seen.perEvent.size(), 4u);
  EXPECT_TRUE(seen.perEvent[0].empty());
  EXPECT_TRUE(seen.perEvent[1].empty());
  EXPECT_TRUE(seen.perEvent[2].empty());
  // The button shows that the filter drops the noise and not the whole device.
  EXPECT_EQ(seen.perEvent[3], (std::vector<std::string>{"button"}));
}

TEST(InputDeviceTests, ListenersSeeTheEventBeforeTheDeviceTakesIt) {
  TestWorld world;
  Gamepad& pad = ScriptedInput::AddGamepad();
  float before = -1, inEvent = -1;
  InputSystem::AddEventListener([&](const InputEvent& e, InputDevice&) {
    // Reads the device's stored value, while the event carries the incoming one. Change detection
    // needs both, which is why delivery comes before the write.
    before = pad.RightTrigger().ReadValue();
    inEvent = e.ReadValue(pad.RightTrigger());
  });
  ScriptedInput::Set(pad.RightTrigger(), 0.4f);
  world.Step();
  EXPECT_FLOAT_EQ(before, 0.0f);
  EXPECT_FLOAT_EQ(inEvent, 0.4f);
  EXPECT_FLOAT_EQ(pad.RightTrigger().ReadValue(), 0.4f);
}

TEST(InputDeviceTests, AListenerMayRemoveListenersWhileAnEventIsDelivered) {
  TestWorld world;
  Gamepad& pad = ScriptedInput::AddGamepad();
  std::vector<std::string> calls;
  int second = 0;
  // The lambda captures its own id by reference. That works because it runs only during Step,
  // after the id has been assigned.
  int first = InputSystem::AddEventListener([&](const InputEvent&, InputDevice&) {
    calls.push_back("first");
    InputSystem::RemoveEventListener(first);
    // Removes a listener that has not yet been reached for this event, so it must be skipped.
    InputSystem::RemoveEventListener(second);
    InputSystem::AddEventListener([&](const InputEvent&, InputDevice&) { calls.push_back("added"); });
  });
  second = InputSystem::AddEventListener([&](const InputEvent&, InputDevice&) { calls.push_back("second"); });
  ScriptedInput::Press(pad.ButtonSouth());
  ScriptedInput::Release(pad.ButtonSouth());
  world.Step();
  // Two events are delivered. The first reaches only first, because second is already removed and
  // the new listener waits for the next event. The second event then reaches only the new
  // listener.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(InputDeviceTests, BadEventsAreRejectedWhenQueued) {
  TestWorld world;
  Gamepad& pad = ScriptedInput::AddGamepad();
  // The index is checked when queued, so the caller gets the exception and not a later Step.
  EXPECT_THROW(InputSystem::QueueDeltaState(pad, {{999, 1.0f}}), ArgumentOutOfRangeException);
  InputEvent unknown;
  unknown.deviceId = 4242;
  EXPECT_THROW(InputSystem::QueueEvent(unknown), ArgumentException);
  // A full state event has to cover the whole device, so one change is too few. The same partial
  // list belongs in a delta event.
  InputEvent partial;
  partial.type = InputEventType::State;
  partial.deviceId = pad.DeviceId();
  partial.changes = {{0, 1.0f}};
  EXPECT_THROW(InputSystem::QueueEvent(partial), ArgumentException);
}

TEST(InputDeviceTests, MouseDeltaAndScrollLastOneFrame) {
  TestWorld world;
  Mouse& mouse = ScriptedInput::AddMouse();
  // The pointer starts at the origin, so moving to (100, 50) gives an equal delta.
  ScriptedInput::MoveMouse(mouse, {100.0f, 50.0f});
  ScriptedInput::Scroll(mouse, {0.0f, 1.0f});
  world.Step();
  EXPECT_EQ(mouse.Delta().ReadVector2(), Vector2(100.0f, 50.0f));
  EXPECT_EQ(mouse.Scroll().ReadVector2(), Vector2(0.0f, 1.0f));
  // No event arrives in this frame. Delta and scroll go back to zero on their own, while the
  // position keeps its last value.
  world.Step();
  EXPECT_EQ(mouse.Position().ReadVector2(), Vector2(100.0f, 50.0f));
  EXPECT_EQ(mouse.Delta().ReadVector2(), Vector2::Zero());
  EXPECT_EQ(mouse.Scroll().ReadVector2(), Vector2::Zero());
}

// [SECTION] Built-in composites

TEST(InputCompositeTests, AxisCompositeSidesAndWhichSideWins) {
  TestWorld world;
  ScriptedInput::AddKeyboard();
  struct Case {
    const char* parameters;
    bool negative, positive;
    float expected;
  };
  // At rest, or with both sides held and no winner set, the result is the midpoint: (0 + 10) / 2 =
  // 5, or 0 for the default limits of -1 and 1. A winner of 1 picks the positive side and 2 the
  // negative.
  const Case cases[] = {
      {"", true, false, -1.0f},
      {"", false, true, 1.0f},
      {"", true, true, 0.0f},
      {"whichSideWins=1", true, true, 1.0f},
      {"whichSideWins=2", true, true, -1.0f},
      {"minValue=0,maxValue=10", true, false, 0.0f},
      {"minValue=0,maxValue=10", false, false, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parameters) + (c.negative ? " negative" : "") + (c.positive ? " positive" : ""));
    auto action = MakeObject<InputAction>("Axis", InputActionType::Value);
    action->AddBinding(InputBinding{"", "1DAxis", {{"negative", {"<Keyboard>/a"}}, {"positive", {"<Keyboard>/d"}}},
                                    c.parameters, ""});
    action->Enable();
    if (c.negative) ScriptedInput::PressKey(Key::A);
    if (c.positive) ScriptedInput::PressKey(Key::D);
    world.Step();
    EXPECT_FLOAT_EQ(action->ReadValue<float>(), c.expected);
    // Both keys are released whichever was pressed, and stepped, so the next row starts from rest.
    ScriptedInput::ReleaseKey(Key::A);
    ScriptedInput::ReleaseKey(Key::D);
    world.Step();
    action->Disable();
  }
}

TEST(InputCompositeTests, Vector2CompositeModes) {
  TestWorld world;
  Gamepad& pad = ScriptedInput::AddGamepad();
  struct Case {
    int mode;
    float up, right;
    Vector2 expected;
  };
  // Mode 0 treats the parts as on or off and normalises diagonals, so (1, 1) shrinks to 1/√2 per
  // axis. Mode 1 skips the normalising, and mode 2 passes analog values through. The expected
  // vectors are (right, up), the reverse of the input columns.
  const Case cases[] = {
      {0, 1.0f, 1.0f, {0.70710677f, 0.70710677f}},
      {1, 1.0f, 1.0f, {1.0f, 1.0f}},
      {0, 1.0f, 0.0f, {0.0f, 1.0f}},
      {2, 0.5f, 0.25f, {0.25f, 0.5f}},
      {1, 0.5f, 0.25f, {0.0f, 1.0f}},  // digital: 0.5 is pressed, 0.25 is not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto action = MakeObject<InputAction>("Move", InputActionType::Value);
    // Triggers stand in for up and right because they can hold partial values, which sets digital
    // and analog modes apart.
    action->AddBinding(InputBinding{"", "2DVector",
                                    {{"up", {"<Gamepad>/leftTrigger"}},
                                     {"down", {"<Gamepad>/buttonSouth"}},
                                     {"left", {"<Gamepad>/buttonWest"}},
                                     {"right", {"<Gamepad>/rightTrigger"}}},
                                    "mode=" + std::to_string(c.mode), ""});
    action->Enable();
    // Writes both triggers in every row, so nothing carries over from the row before.
    ScriptedInput::Set(pad, {{&pad.LeftTrigger(), c.up}, {&pad.RightTrigger(), c.right}});
    world.Step();
    const Vector2 v = action->ReadValue<Vector2>();
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    action->Disable();
  }
}

TEST(InputCompositeTests, RegisteredNamesDropTheCompositeSuffix) {
  struct Doubling final : public InputBindingComposite<float> {
    int part = 0;
    // Ties the part name used in bindings to the member that ReadValue later passes to the
    // context.
    void Fields(InputCompositeFields& f) override { f.Part("part", part); }
    // Reads through the context, so the composite never needs to know which control is bound to
    // the part.
    float ReadValue(InputBindingCompositeContext& c) override { return 2.0f * c.ReadValue(part); }
  };
  TestWorld world;
  EXPECT_EQ(InputSystem::RegisterBindingComposite<Doubling>("DoublingComposite"), "Doubling");
  Keyboard& keyboard = ScriptedInput::AddKeyboard();
  (void)keyboard;
  auto action = MakeObject<InputAction>("Twice", InputActionType::Value);
  // Uses lower case on purpose: composite names are looked up without regard to case.
  action->AddBinding(InputBinding{"", "doubling", {{"part", {"<Keyboard>/space"}}}, "", ""});
  action->Enable();
  ScriptedInput::PressKey(Key::Space);
  world.Step();
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 2.0f);
}

// [SECTION] Desktop backend

TEST(SdlInputBackendTests, ControllerFamiliesFromTypeAndVendor) {
  struct Case {
    int type;
    uint16_t vendor;
    GamepadFamily family;
  };
  // Vendor 0x28de decides ahead of the reported type, so a pad that presents itself as an Xbox 360
  // controller still maps to SteamDeck. Types without a family of their own fall back to Other.
  const Case cases[] = {
      {SDL_CONTROLLER_TYPE_XBOX360, 0x045e, GamepadFamily::XInput},
      {SDL_CONTROLLER_TYPE_XBOXONE, 0x045e, GamepadFamily::XInput},
      {SDL_CONTROLLER_TYPE_PS3, 0x054c, GamepadFamily::DualShock3},
      {SDL_CONTROLLER_TYPE_PS4, 0x054c, GamepadFamily::DualShock4},
      {SDL_CONTROLLER_TYPE_PS5, 0x054c, GamepadFamily::DualSense},
      {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, 0x057e, GamepadFamily::SwitchPro},
      {SDL_CONTROLLER_TYPE_XBOX360, 0x28de, GamepadFamily::SteamDeck},
      {SDL_CONTROLLER_TYPE_UNKNOWN, 0x28de, GamepadFamily::SteamDeck},
      {SDL_CONTROLLER_TYPE_UNKNOWN, 0x1234, GamepadFamily::Other},
      {SDL_CONTROLLER_TYPE_GOOGLE_STADIA, 0x18d1, GamepadFamily::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlInputBackend::FamilyOf(c.type, c.vendor), c.family) << c.type << " " << c.vendor;
  }
}

TEST(SdlInputBackendTests, KeyboardAndMouseEventsReachTheDevices) {
  TestWorld world;
  ASSERT_TRUE(SdlInputBackend::Start());
  // Start adds a keyboard and a mouse straight away, before any event arrives.
  Keyboard* keyboard = Keyboard::Current();
  Mouse* mouse = Mouse::Current();
  ASSERT_NE(keyboard, nullptr);
  ASSERT_NE(mouse, nullptr);

  // Value-initialised, so the repeat count starts at 0 and the first key down counts as a real
  // press.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SdlInputBackend::HandleEvent(e);
  // Reuses the event for another key, now marked as a repeat. Left is otherwise untouched, so it
  // must stay up.
  e.key.keysym.scancode = SDL_SCANCODE_LEFT;
  e.key.repeat = 1;  // repeats are not presses
  SdlInputBackend::HandleEvent(e);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_RIGHT;
  b.button.state = SDL_PRESSED;
  SdlInputBackend::HandleEvent(b);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  // Only the precise field is filled, so the backend has to read the scroll amount from there.
  w.wheel.preciseY = -2.0f;
  SdlInputBackend::HandleEvent(w);
  world.Step();
  EXPECT_TRUE(keyboard->KeyControl(Key::Space).IsPressed());
  EXPECT_FALSE(keyboard->KeyControl(Key::LeftArrow).IsPressed());
  EXPECT_TRUE(mouse->RightButton().IsPressed());
  EXPECT_FLOAT_EQ(mouse->Scroll().ReadVector2().y, -2.0f);

  e.type = SDL_KEYUP;
  // The event still carries the repeat flag from before, so it is cleared to make this a plain
  // release.
  e.key.repeat = 0;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SdlInputBackend::HandleEvent(e);
  world.Step();
  EXPECT_FALSE(keyboard->KeyControl(Key::Space).IsPressed());
  SdlInputBackend::Stop();
  // Stop takes the backend's devices away with it.
  EXPECT_EQ(Keyboard::Current(), nullptr);
}

TEST(SdlInputBackendTests, AfterAResetTheNextEventBringsTheDevicesBack) {
  TestWorld world;
  ASSERT_TRUE(SdlInputBackend::Start());
  // Clears the devices while the backend stays started, so the two are out of step until the next
  // event.
  InputSystem::Reset();  // what a new play does
  EXPECT_EQ(Keyboard::Current(), nullptr);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  // The devices have to be back before this key is queued, or the press that revives them would be
  // lost.
  SdlInputBackend::HandleEvent(e);
  world.Step();
  ASSERT_NE(Keyboard::Current(), nullptr);
  EXPECT_TRUE(Keyboard::Current()->KeyControl(Key::Enter).WasPressedThisFrame());  // one update per frame
  // A key event restores the mouse as well, so both devices come back together.
  EXPECT_NE(Mouse::Current(), nullptr);
  SdlInputBackend::Stop();
  EXPECT_TRUE(InputSystem::Devices().empty());
}

}  // namespace
}  // namespace engine
