// The game's binding composites through real actions: the modifier gate and its order rule,
// the tie rules, the 2-D modes, and the logging axis.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputAction.h"
#include "engine/input/InputSettings.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"

namespace game {
namespace {

using engine::InputAction;
using engine::InputActionType;
using engine::InputBinding;
using engine::ScriptedInput;
using engine::Vector2;

// The three references name the same controls as the binding paths written out below: left
// shoulder, left trigger and right trigger. Change one side and the other must follow, or the
// tests drive controls that no binding listens to.
class GameCompositeTests : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::Gamepad& pad = ScriptedInput::AddGamepad();
  engine::InputControl& modifier = pad.LeftShoulder();
  engine::InputControl& negative = pad.LeftTrigger();
  engine::InputControl& positive = pad.RightTrigger();

  // Builds a Value action with one ModifierAxis binding and hands it back enabled. The parameter
  // text goes to the composite as written, as "name=value" pairs split by commas; an empty text
  // leaves the defaults.
  engine::Ref<InputAction> ModifierAxis(const std::string& parameters) {
    auto action = engine::MakeObject<InputAction>("Axis", InputActionType::Value);
    action->AddBinding(InputBinding{"",
                                    "ModifierAxis",
                                    {{"modifier", {"<Gamepad>/leftShoulder"}},
                                     {"negative", {"<Gamepad>/leftTrigger"}},
                                     {"positive", {"<Gamepad>/rightTrigger"}}},
                                    parameters,
                                    ""});
    action->Enable();
    return action;
  }
};

TEST_F(GameCompositeTests, ModifierAxisValuesAndTieRules) {
  struct Case {
    const char* parameters;
    float negative, positive;
    float expected;
  };
  // With both triggers at 1 the rule decides: 0 lets the negative side win, 1 the positive, 2
  // gives zero. In the last row the range 0 to 10 has its midpoint at 5, and half a pull covers
  // half of the way up: 5 + 0.5 x 5 = 7.5.
  const Case cases[] = {
      {"tieRule=0", 0.5f, 0.0f, -0.5f},
      {"tieRule=0", 1.0f, 1.0f, -1.0f},
      {"tieRule=1", 1.0f, 1.0f, 1.0f},
      {"tieRule=2", 1.0f, 1.0f, 0.0f},
      {"tieRule=0", 0.0f, 0.25f, 0.25f},
      {"tieRule=1", 0.0f, 0.0f, 0.0f},
      {"tieRule=0,lowerValue=0,upperValue=10", 0.0f, 0.5f, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parameters) + " n=" + std::to_string(c.negative) + " p=" + std::to_string(c.positive));
    auto action = ModifierAxis(c.parameters);
    ScriptedInput::Press(modifier);
    ScriptedInput::Set(pad, {{&negative, c.negative}, {&positive, c.positive}});
    world.Step();
    EXPECT_FLOAT_EQ(action->ReadValue<float>(), c.expected);
    // A closed gate reads 0, not the midpoint: the last row must drop from 7.5 to 0 and not to 5.
    ScriptedInput::Set(pad, {{&modifier, 0.0f}, {&negative, 0.0f}, {&positive, 0.0f}});
    world.Step();
    EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.0f);  // modifier released: the gate closes
    // Ends this row's action before the next row binds another one to the same controls.
    action->Disable();
  }
}

TEST_F(GameCompositeTests, ModifierAxisIsZeroWithoutTheModifier) {
  auto action = ModifierAxis("");
  ScriptedInput::Set(positive, 1.0f);
  world.Step();
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.0f);
  // The gate holds back the magnitude too; otherwise the action would count as pressed while its
  // value is 0.
  EXPECT_FLOAT_EQ(action->Magnitude(), 0.0f);
  EXPECT_FALSE(action->IsPressed());
}

TEST_F(GameCompositeTests, AModifierPressedAfterThePartGivesZeroWhenShortcutsConsumeInput) {
  struct Case {
    bool shortcutsConsumeInput;
    const char* parameters;
    float expected;
  };
  const Case cases[] = {
      {true, "", 0.0f},                        // the order counts
      {true, "ignoreModifierOrder=1", 1.0f},   // told to ignore it
      {false, "", 1.0f},                       // setup turns the order off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shortcutsConsumeInput ? "consume " : "") + c.parameters);
    // This is a static setting, not one of the action's own, so each row sets it again and none
    // inherits it from the row before.
    engine::InputSettings::SetShortcutKeysConsumeInput(c.shortcutsConsumeInput);
    auto action = ModifierAxis(c.parameters);
    // The part goes down in a step before the modifier, which fixes the order beyond doubt: the
    // trigger is already held when the shoulder button arrives.
    ScriptedInput::Press(positive);
    world.Step();
    ScriptedInput::Press(modifier);
    world.Step();
    EXPECT_FLOAT_EQ(action->ReadValue<float>(), c.expected);
    ScriptedInput::Set(pad, {{&modifier, 0.0f}, {&positive, 0.0f}});
    world.Step();
    action->Disable();
  }
  // The modifier first, then the part: the gate opens.
  engine::InputSettings::SetShortcutKeysConsumeInput(true);
  auto action = ModifierAxis("");
  // Both presses fall into one step here, so the order of the calls alone is enough to count as
  // modifier first.
  ScriptedInput::Press(modifier);
  ScriptedInput::Press(positive);
  world.Step();
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 1.0f);
}

// The range -2 to 4 is not centred on 0, so the magnitude is not simply the value without its
// sign: -0.5 must give 0.75, the distance 1.5 from the midpoint divided by 2.
TEST_F(GameCompositeTests, ModifierAxisMagnitudeIsNormalisedPerSide) {
  auto action = ModifierAxis("lowerValue=-2,upperValue=4");  // midpoint 1
  ScriptedInput::Press(modifier);
  ScriptedInput::Set(negative, 0.5f);  // value 1 - 3 x 0.5 = -0.5: 1.5 from the midpoint, over |lower| 2
  world.Step();
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), -0.5f);
  EXPECT_FLOAT_EQ(action->Magnitude(), 0.75f);
}

TEST_F(GameCompositeTests, ModifierVector2Modes) {
  struct Case {
    int mode;
    float up, right;
    Vector2 expected;
  };
  // Mode 0 scales a diagonal to length 1, so each axis is 1 / sqrt(2), about 0.7071. Mode 1 leaves
  // the diagonal at (1, 1). Mode 2 passes the analog amounts through: up 0.5 and right 0.3 become
  // x 0.3, y 0.5.
  const Case cases[] = {
      {0, 1.0f, 1.0f, {0.70710677f, 0.70710677f}},
      {1, 1.0f, 1.0f, {1.0f, 1.0f}},
      {2, 0.5f, 0.3f, {0.3f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto action = engine::MakeObject<InputAction>("Move", InputActionType::Value);
    // Up and right sit on the triggers, the fixture's negative and positive, because mode 2 needs
    // partial values. Down and left have buttons that stay untouched.
    action->AddBinding(InputBinding{"",
                                    "ModifierVector2",
                                    {{"modifier", {"<Gamepad>/leftShoulder"}},
                                     {"up", {"<Gamepad>/leftTrigger"}},
                                     {"down", {"<Gamepad>/buttonSouth"}},
                                     {"left", {"<Gamepad>/buttonWest"}},
                                     {"right", {"<Gamepad>/rightTrigger"}}},
                                    "mode=" + std::to_string(c.mode),
                                    ""});
    action->Enable();
    ScriptedInput::Set(pad, {{&negative, c.up}, {&positive, c.right}});
    world.Step();
    EXPECT_EQ(action->ReadValue<Vector2>(), Vector2::Zero());  // no modifier
    // The parts are already held when the modifier arrives, and the vector must still come
    // through.
    ScriptedInput::Press(modifier);
    world.Step();
    const Vector2 v = action->ReadValue<Vector2>();
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(action->Magnitude(), c.expected.Magnitude(), 1e-5f);
    // The modifier has to be released as well, or the next mode would start with an open gate and
    // fail its check for a zero vector.
    ScriptedInput::Set(pad, {{&modifier, 0.0f}, {&negative, 0.0f}, {&positive, 0.0f}});
    world.Step();
    action->Disable();
  }
}

TEST_F(GameCompositeTests, LoggingAxisLogsItsPartOnEveryRead) {
  auto action = engine::MakeObject<InputAction>("Logged", InputActionType::Value);
  action->AddBinding(InputBinding{"", "LoggingAxis", {{"part", {"<Gamepad>/rightTrigger"}}}, "", ""});
  action->Enable();
  ScriptedInput::Set(positive, 0.25f);
  world.Step();
  // Reads made during the step may have logged already. Clearing afterwards leaves only the lines
  // that the explicit ReadValue calls cause.
  world.ClearLogs();
  EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.25f);
  // Guards the call to back() below, which needs at least one entry. The number of lines is left
  // open, here and after the second read, since one read may log more than once.
  ASSERT_GE(world.CountLogs(engine::LogType::Log), 1);
  EXPECT_EQ(world.Logs().back().text, "1");  // its only part is part 1
  const int before = world.CountLogs(engine::LogType::Log);
  action->ReadValue<float>();
  EXPECT_GT(world.CountLogs(engine::LogType::Log), before);
}

}  // namespace
}  // namespace game
