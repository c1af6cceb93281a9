// Actions over scripted devices: phases and callbacks, this-frame tests, winning bindings,
// processors, parameter overrides, enabling and disabling, hot-plug.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Records the phases an action reports, in order.
struct PhaseLog {
  std::vector<std::string> phases;
  // The handlers capture this log by pointer, so they keep writing to this instance; a copy would
  // record nothing.
  void Attach(InputAction& action) {
    action.StartedEvent().Add([this](const InputActionCallbackContext&) { phases.push_back("started"); });
    action.PerformedEvent().Add([this](const InputActionCallbackContext&) { phases.push_back("performed"); });
    action.CanceledEvent().Add([this](const InputActionCallbackContext&) { phases.push_back("canceled"); });
  }
  // Empties the log as it reads it, so each check sees only the phases reported since the previous
  // one.
  std::vector<std::string> Take() { return std::exchange(phases, {}); }
};

class InputActionTests : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the world exists before the two devices are added
  // to it.
  TestWorld world;
  Gamepad& pad = ScriptedInput::AddGamepad(GamepadFamily::XInput);
  Keyboard& keyboard = ScriptedInput::AddKeyboard();
};

TEST_F(InputActionTests, ButtonStartsAndPerformsOnPressAndCancelsOnRelease) {
  auto action = MakeObject<InputAction>("Fire", InputActionType::Button);
  action->AddBinding("<Gamepad>/buttonSouth");
  PhaseLog log;
  log.Attach(*action);
  action->Enable();

  // Scripted input is only queued here. The action reacts when the next Step processes the queue.
  ScriptedInput::Press(pad.ButtonSouth());
  world.Step();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"started", "performed"}));
  EXPECT_TRUE(action->IsPressed());
  EXPECT_EQ(action->Phase(), InputActionPhase::Performed);

  world.Step(3);  // held: nothing more
  EXPECT_TRUE(log.Take().empty());

  ScriptedInput::Release(pad.ButtonSouth());
  world.Step();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"canceled"}));
  EXPECT_FALSE(action->IsPressed());
  // After a cancel the action is still enabled and goes back to waiting for the next press.
  EXPECT_EQ(action->Phase(), InputActionPhase::Waiting);
}

TEST_F(InputActionTests, PressedAndPerformedThisFrameHoldForExactlyOneFrame) {
  auto action = MakeObject<InputAction>("Fire", InputActionType::Button);
  action->AddBinding("<Keyboard>/space");
  action->Enable();
  // Runs one idle frame first, so the press arrives at an action that is already following its
  // control.
  world.Step();
  ScriptedInput::PressKey(Key::Space);
  std::vector<bool> pressed, performed, held;
  for (int frame = 0; frame < 4; ++frame) {
    // The this-frame flags describe the frame just stepped, so they are sampled after Step and
    // before the next one.
    world.Step();
    pressed.push_back(action->WasPressedThisFrame());
    performed.push_back(action->WasPerformedThisFrame());
    held.push_back(action->IsPressed());
  }
  EXPECT_EQ(pressed, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(performed, (std::vector<bool>{true, false, false, false}));
  // Contrast with the two flags above: IsPressed is a level that lasts while the key is down, not
  // an edge.
  EXPECT_EQ(held, (std::vector<bool>{true, true, true, true}));
  ScriptedInput::ReleaseKey(Key::Space);
  world.Step();
  EXPECT_TRUE(action->WasReleasedThisFrame());
  EXPECT_FALSE(action->WasPressedThisFrame());
}

TEST_F(InputActionTests, PressAndReleaseInOneFrameStillCountsAsPressedThatFrame) {
  auto action = MakeObject<InputAction>("Fire", InputActionType::Button);
  action->AddBinding("<Keyboard>/space");
  PhaseLog log;
  log.Attach(*action);
  action->Enable();
  // Both events wait in the queue for the same Step. They have to be handled one by one, since
  // comparing only the state before and after the frame would show no change at all.
  ScriptedInput::PressKey(Key::Space);
  ScriptedInput::ReleaseKey(Key::Space);
  world.Step();
  EXPECT_TRUE(action->WasPressedThisFrame());
  EXPECT_FALSE(action->IsPressed());
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"started", "performed", "canceled"}));
}

TEST_F(InputActionTests, ValueActionPerformsOnEveryChangeAndCancelsAtRest) {
  auto action = MakeObject<InputAction>("Aim", InputActionType::Value);
  action->AddBinding("<Gamepad>/leftStick/x");
  PhaseLog log;
  log.Attach(*action);
  action->Enable();

  // A value action starts on leaving rest, however small the value. The press point matters only
  // to the pressed queries.
  ScriptedInput::Move(pad.LeftStick(), {0.2f, 0.0f});
  world.Step();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"started", "performed"}));
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.2f);
  EXPECT_FALSE(action->WasPressedThisFrame());  // below the press point

  // Already in progress, so a new value performs again without a second start.
  ScriptedInput::Move(pad.LeftStick(), {0.8f, 0.0f});
  world.Step();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"performed"}));
  EXPECT_TRUE(action->WasPressedThisFrame());

  ScriptedInput::Move(pad.LeftStick(), {0.8f, 0.5f});  // y is not bound: no change
  world.Step();
  EXPECT_TRUE(log.Take().empty());

  ScriptedInput::Move(pad.LeftStick(), {0.0f, 0.0f});
  world.Step();
  // Going back to zero reports only the cancel, with no performed for the zero itself.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"canceled"}));
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.0f);
}

TEST_F(InputActionTests, ValueActionEnabledWhileActuatedPicksUpTheControl) {
  // The trigger is pressed and processed before the action exists, so no event for it arrives
  // later.
  ScriptedInput::Press(pad.RightTrigger());
  world.Step();
  auto action = MakeObject<InputAction>("Brake", InputActionType::Value);
  action->AddBinding("<Gamepad>/rightTrigger");
  PhaseLog log;
  log.Attach(*action);
  action->Enable();
  // The first update after enabling has to look at the control's current value. Without that, a
  // held trigger would go unnoticed until it moved.
  world.Step();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"started", "performed"}));
}

TEST_F(InputActionTests, TheBindingWithTheLargestActuationWins) {
  auto action = MakeObject<InputAction>("Aim", InputActionType::Value);
  action->AddBinding("<Gamepad>/leftStick/x");
  action->AddBinding("<Gamepad>/rightStick/x");
  action->Enable();
  ScriptedInput::Move(pad.LeftStick(), {0.3f, 0.0f});
  ScriptedInput::Move(pad.RightStick(), {-0.6f, 0.0f});
  world.Step();
  // Actuation is compared by magnitude, so -0.6 beats 0.3, but the value is read with its sign.
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), -0.6f);
  // The first child of a stick is its x axis, the control this binding resolves to.
  EXPECT_EQ(action->ActiveControl(), pad.RightStick().Children()[0]);
}

TEST_F(InputActionTests, ReadingTheWrongValueTypeThrows) {
  auto action = MakeObject<InputAction>("Move", InputActionType::Value);
  action->AddBinding("<Gamepad>/leftStick");
  action->Enable();
  ScriptedInput::Move(pad.LeftStick(), {0.3f, 0.4f});
  world.Step();
  EXPECT_EQ(action->ReadValue<Vector2>(), Vector2(0.3f, 0.4f));
  // The type is fixed by the bound control: a stick gives a Vector2, and reading it as a float
  // throws instead of picking one axis.
  EXPECT_THROW(action->ReadValue<float>(), InvalidOperationException);
}

TEST_F(InputActionTests, DisablingAnActionInProgressCancelsItAndReadsDefault) {
  auto action = MakeObject<InputAction>("Fire", InputActionType::Button);
  action->AddBinding("<Gamepad>/buttonSouth");
  PhaseLog log;
  log.Attach(*action);
  action->Enable();
  ScriptedInput::Press(pad.ButtonSouth());
  world.Step();
  // Throws away the start and perform phases, so the next check sees only what Disable reports.
  log.Take();
  action->Disable();
  // The cancel is delivered inside Disable itself, with no Step in between.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"canceled"}));
  EXPECT_FALSE(action->IsPressed());
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.0f);
  // Releasing and pressing again queues fresh changes that an enabled action would report.
  ScriptedInput::Release(pad.ButtonSouth());
  ScriptedInput::Press(pad.ButtonSouth());
  world.Step();
  EXPECT_TRUE(log.Take().empty());  // disabled actions follow nothing
}

TEST_F(InputActionTests, ProcessorsShapeTheValue) {
  struct Case {
    const char* processors;
    float input;
    float expected;
  };
  // The deadzone rows map (value - min) / (max - min) and keep the sign. With min 0.2 and max 0.6,
  // an input of 0.4 gives 0.2 / 0.4 = 0.5. Chained processors run over one value: 0.25 inverted
  // and doubled is -0.5.
  const Case cases[] = {
      {"invert", 0.5f, -0.5f},
      {"scale(factor=3)", 0.25f, 0.75f},
      {"invert,scale(factor=2)", 0.25f, -0.5f},
      {"axisDeadzone", 0.1f, 0.0f},                       // below min 0.125
      {"axisDeadzone", 0.95f, 1.0f},                      // beyond max 0.925
      {"axisDeadzone(min=0.2,max=0.6)", 0.4f, 0.5f},      // rescaled between
      {"axisDeadzone(min=0.2,max=0.6)", -0.4f, -0.5f},
      {"clamp(min=0,max=0.5)", 0.9f, 0.5f},
  };
  for (const Case& c : cases) {
    // Names the failing row, since the assertion below is shared by the whole table.
    SCOPED_TRACE(std::string(c.processors) + " on " + std::to_string(c.input));
    auto action = MakeObject<InputAction>("Axis", InputActionType::Value);
    action->AddBinding("<Gamepad>/leftStick/x", c.processors);
    action->Enable();
    // The stick is not recentred between rows. The second and third rows both use 0.25, so the
    // third action has to pick up a control that is already actuated.
    ScriptedInput::Move(pad.LeftStick(), {c.input, 0.0f});
    world.Step();
    EXPECT_NEAR(action->ReadValue<float>(), c.expected, 1e-5f);
    // Stops this row's action from following the stick while later rows move it.
    action->Disable();
  }
}

TEST_F(InputActionTests, StickDeadzoneWorksOnTheVectorLength) {
  auto action = MakeObject<InputAction>("Move", InputActionType::Value);
  action->AddBinding("<Gamepad>/leftStick", "stickDeadzone(min=0.2,max=0.6)");
  action->Enable();
  ScriptedInput::Move(pad.LeftStick(), {0.24f, 0.32f});  // length 0.4: half way
  world.Step();
  const Vector2 v = action->ReadValue<Vector2>();
  // The length 0.4 is rescaled to 0.5 and the direction (0.6, 0.8) is kept, giving (0.3, 0.4). A
  // deadzone applied per axis would give different numbers.
  EXPECT_NEAR(v.x, 0.3f, 1e-5f);
  EXPECT_NEAR(v.y, 0.4f, 1e-5f);
}

TEST_F(InputActionTests, BadBindingsAreRejectedAndLeaveTheActionUnchanged) {
  auto action = MakeObject<InputAction>("Axis", InputActionType::Value);
  // These four fail for different reasons: no angle brackets around the layout, an empty control
  // path, an unknown processor, and a known processor given a parameter it lacks.
  EXPECT_THROW(action->AddBinding("Gamepad/buttonSouth"), ArgumentException);
  EXPECT_THROW(action->AddBinding("<Gamepad>/"), ArgumentException);
  EXPECT_THROW(action->AddBinding("<Gamepad>/buttonSouth", "wobble"), ArgumentException);
  EXPECT_THROW(action->AddBinding("<Gamepad>/buttonSouth", "scale(size=2)"), ArgumentException);
  InputBinding composite;
  composite.composite = "NoSuchComposite";
  EXPECT_THROW(action->AddBinding(composite), ArgumentException);
  composite.composite = "1DAxis";
  // The composite name is valid from here on, so the unknown part is what gets rejected.
  composite.parts = {{"sideways", {"<Keyboard>/a"}}};
  EXPECT_THROW(action->AddBinding(composite), ArgumentException);
  // Now the part is valid as well, which leaves the parameter name as the only error.
  composite.parts = {{"negative", {"<Keyboard>/a"}}};
  composite.parameters = "whichSide=1";
  EXPECT_THROW(action->AddBinding(composite), ArgumentException);
  // Validation has to finish before anything is stored, or a rejected binding would stay behind in
  // the list.
  EXPECT_TRUE(action->Bindings().empty());
}

TEST_F(InputActionTests, ParameterOverridesApplyAtOnceAndStay) {
  Mouse& mouse = ScriptedInput::AddMouse();
  auto action = MakeObject<InputAction>("Yaw", InputActionType::Value);
  action->AddBinding("<Gamepad>/leftStick/x", "axisDeadzone");
  // A factor of 0 mutes the mouse binding until an override replaces it.
  action->AddBinding("<Mouse>/delta/x", "scale(factor=0)");
  action->Enable();
  world.Step();
  ScriptedInput::MoveMouse(mouse, {10.0f, 0.0f});
  world.Step();
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.0f);
  action->ApplyParameterOverride("factor", 0.5f);
  // The raw delta of 10 is still current, so reading again without a Step gives 10 * 0.5 = 5.
  // Values must be processed on demand and not reused from the last update.
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 5.0f);  // same frame
  // The prefixed form limits the override to one kind of processor. It also replaces the earlier
  // 0.5: 10 * -0.1 = -1.
  action->ApplyParameterOverride("scale:factor", -0.1f);
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), -1.0f);
  // The deadzone processor has no "factor"; its own parameter can be overridden by name too.
  action->ApplyParameterOverride("axisDeadzone:min", 0.5f);
  // With the default min of 0.125 and max of 0.925 this input would read about 0.34, so a zero
  // proves that the override took effect.
  ScriptedInput::Move(pad.LeftStick(), {0.4f, 0.0f});
  world.Step();  // delta back to 0; stick 0.4 under the new min
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.0f);
}

TEST_F(InputActionTests, UnpluggingAPadCancelsItsActionsAndAPlugInIsFollowed) {
  auto action = MakeObject<InputAction>("Fire", InputActionType::Button);
  action->AddBinding("<Gamepad>/buttonSouth");
  PhaseLog log;
  log.Attach(*action);
  action->Enable();
  ScriptedInput::Press(pad.ButtonSouth());
  world.Step();
  log.Take();
  ScriptedInput::Remove(pad);
  // Removing the device cancels at once, with no Step, so no action stays pressed on a pad that is
  // gone.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"canceled"}));
  EXPECT_EQ(InputSystem::FirstDevice<Gamepad>(), nullptr);

  // The action was not enabled again or rebound. Its <Gamepad> path names the base layout, so a
  // pad of another family matches it too.
  Gamepad& second = ScriptedInput::AddGamepad(GamepadFamily::DualSense);
  ScriptedInput::Press(second.ButtonSouth());
  world.Step();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"started", "performed"}));
}

TEST_F(InputActionTests, HandlerErrorsAreLoggedAndOtherHandlersStillRun) {
  auto action = MakeObject<InputAction>("Fire", InputActionType::Button);
  action->AddBinding("<Keyboard>/space");
  int calls = 0;
  // Registered first, so its throw comes before the counting handler gets its turn.
  action->PerformedEvent().Add([](const InputActionCallbackContext&) { throw std::runtime_error("handler broke"); });
  action->PerformedEvent().Add([&](const InputActionCallbackContext& c) {
    ++calls;
    EXPECT_TRUE(c.ReadValueAsButton());
    // The context carries the very control that triggered the action, so handlers can compare it
    // by address.
    EXPECT_EQ(c.control, &keyboard.KeyControl(Key::Space));
  });
  action->Enable();
  ScriptedInput::PressKey(Key::Space);
  world.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(world.HasLog(LogType::Exception, "handler broke"));
}

TEST_F(InputActionTests, AHandlerRemovedDuringAnEventIsNotCalledAgain) {
  auto action = MakeObject<InputAction>("Fire", InputActionType::Button);
  action->AddBinding("<Keyboard>/space");
  int first = 0, second = 0;
  // Captured by reference because the id is known only after the second Add, which comes after the
  // first handler has been registered.
  int secondId = 0;
  action->StartedEvent().Add([&](const InputActionCallbackContext&) {
    ++first;
    // Removes a handler that is still due in the same dispatch. The event has to check for removal
    // before each call, or second would reach 1.
    action->StartedEvent().Remove(secondId);
  });
  secondId = action->StartedEvent().Add([&](const InputActionCallbackContext&) { ++second; });
  action->Enable();
  ScriptedInput::PressKey(Key::Space);
  world.Step();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(action->StartedEvent().HandlerCount(), 1u);
}

}  // namespace
}  // namespace engine
