// Recorded input scripts: the line format and its errors, and replay on devices of the script's own.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Gamepad.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

TEST(InputScript, ParsesEventsCommentsAndBlankLines) {
  std::string error;
  auto script = InputScript::Parse("# a throw\n\n0 <Keyboard>/space 1   # press\n0.5 <Gamepad>/leftStick -1,0.25\n"
                                   "0.5\t<Keyboard>/space\t0\n",
                                   "t.txt", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->events.size(), 3u);
  EXPECT_EQ(script->events[0].line, 3);
  EXPECT_EQ(script->events[0].control, "<Keyboard>/space");
  EXPECT_FLOAT_EQ(script->events[0].value, 1.0f);
  ASSERT_TRUE(script->events[1].vector);
  EXPECT_FLOAT_EQ(script->events[1].vector->x, -1.0f);
  EXPECT_FLOAT_EQ(script->events[1].vector->y, 0.25f);
  EXPECT_EQ(script->events[2].line, 5);
}

TEST(InputScript, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"0 <Keyboard>/space\n", "s.txt:1: expected SECONDS CONTROL VALUE"},
      {"# ok\nsoon <Keyboard>/space 1\n", "s.txt:2: 'soon' is not a time"},
      {"-1 <Keyboard>/space 1\n", "s.txt:1: '-1' is not a time"},
      {"1 <Keyboard>/space 1\n0.5 <Keyboard>/space 0\n", "s.txt:2: time 0.5 is before"},
      {"0 space 1\n", "s.txt:1: 'space' is not a control path"},
      {"0 <Keyboard>/space on\n", "s.txt:1: 'on' is not a value"},
      {"0 <Gamepad>/leftStick 1,x\n", "s.txt:1: '1,x' is not a value x,y"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

TEST(InputScript, UnknownControlsAndWrongValueShapesStopTheStart) {
  TestWorld world;
  const std::pair<const char*, const char*> cases[] = {
      {"0 <Keyboard>/noSuchKey 1\n", "s.txt:1: '<Keyboard>/noSuchKey' is no control"},
      {"0 <Joystick>/trigger 1\n", "s.txt:1: '<Joystick>/trigger' names no device"},
      {"0 <Gamepad>/leftStick 1\n", "s.txt:1: '<Gamepad>/leftStick' takes a value x,y"},
      {"0 <Keyboard>/space 1,1\n", "s.txt:1: '<Keyboard>/space' takes one number"},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    auto script = InputScript::Parse(text, "s.txt", error);
    ASSERT_TRUE(script) << error;
    InputScriptPlayer player;
    EXPECT_FALSE(player.Start(std::move(*script), error));
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
  }
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/throw.txt", error));
  EXPECT_EQ(error, "/nonexistent/throw.txt: cannot read the input script");
}

TEST(InputScript, EventsArriveAtTheFirstFrameReachingTheirTime) {
  TestWorld world;  // 1/60 s frames: frame n (from 0) is at n/60 s
  std::string error;
  auto script = InputScript::Parse(
      "0 <Keyboard>/space 1\n0.05 <Keyboard>/space 0\n0.1 <Gamepad>/leftStick 0.5,-1\n"
      "0.1 <Mouse>/position 100,50\n0.1 <Mouse>/delta 5,0\n",
      "s.txt", error);
  ASSERT_TRUE(script) << error;
  InputScriptPlayer player;
  ASSERT_TRUE(player.Start(std::move(*script), error)) << error;
  Keyboard* keyboard = nullptr;
  Gamepad* gamepad = nullptr;
  Mouse* mouse = nullptr;
  for (InputDevice* d : InputSystem::Devices()) {
    if (auto* k = dynamic_cast<Keyboard*>(d)) keyboard = k;
    if (auto* g = dynamic_cast<Gamepad*>(d)) gamepad = g;
    if (auto* m = dynamic_cast<Mouse*>(d)) mouse = m;
  }
  ASSERT_TRUE(keyboard && gamepad && mouse);
  InputControl& space = *InputControlPath::Match("<Keyboard>/space", *keyboard);

  world.Step();  // t = 0
  EXPECT_TRUE(space.WasPressedThisFrame());
  world.Step(2);  // t = 2/60 < 0.05
  EXPECT_FLOAT_EQ(space.ReadValue(), 1.0f);
  world.Step();  // t = 3/60 = 0.05
  EXPECT_FLOAT_EQ(space.ReadValue(), 0.0f);
  world.Step(2);  // t = 5/60 < 0.1
  EXPECT_FLOAT_EQ(gamepad->LeftStick().ReadVector2().x, 0.0f);
  world.Step();  // t = 6/60 = 0.1
  EXPECT_FLOAT_EQ(gamepad->LeftStick().ReadVector2().x, 0.5f);
  EXPECT_FLOAT_EQ(gamepad->LeftStick().ReadVector2().y, -1.0f);
  EXPECT_FLOAT_EQ(mouse->Position().ReadVector2().x, 105.0f);
  EXPECT_FLOAT_EQ(mouse->Position().ReadVector2().y, 50.0f);
  EXPECT_EQ(player.Pending(), 0u);
}

}  // namespace
}  // namespace engine
