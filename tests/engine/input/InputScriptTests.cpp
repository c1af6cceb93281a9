// Input scripts: parsing, errors with their line, and events applied at their frame.

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/input/InputScript.h"
#include "engine/input/Keyboard.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// Feeds script text to the parser and plays the result into a scripted keyboard. Malformed lines
// must throw an error that names the source and line, while sound ones are counted as events.
// Playback applies a frame's events before the world steps, so the key state can be read within
// that same frame.
TEST(InputScriptTest, BadLinesNameTheirPlace) {
  const char* bad[] = {"x key enter down", "5 key enter sideways", "5 key nokey down", "5 pad buttonSouth", "5 mouse move 1",
                       "5 mouse middle down", "5 joystick a 1"};
  for (const char* line : bad) {
    try {
      // The comment and the blank line put the bad line third, so "s.txt:3" holds only if skipped
      // lines are counted too.
      InputScript::Parse(std::string("# ok\n\n") + line + "\n", "s.txt");
      ADD_FAILURE() << line;
    } catch (const InvalidOperationException& e) {
      EXPECT_NE(std::string(e.what()).find("s.txt:3"), std::string::npos) << e.what();
    }
  }
  // Frames may stand out of order, and a trailing comment doesn't spoil its line.
  EXPECT_EQ(InputScript::Parse("2 key enter down # press\n1 mouse move 3 4\n3 stick leftStick 0 -1\n", "s").EventCount(), 3);
}

TEST(InputScriptTest, EventsArriveAtTheirFrame) {
  testing::TestWorld world;
  InputScript script = InputScript::Parse("2 key enter down\n4 key enter up\n", "s");
  Keyboard& keyboard = ScriptedInput::AddKeyboard();
  bool downAt2 = false, upAt4 = false;
  for (int frame = 0; frame < 6; ++frame) {
    script.Apply(frame);
    world.Step();
    if (frame == 2) downAt2 = keyboard.KeyControl(Key::Enter).IsPressed();
    if (frame == 4) upAt4 = !keyboard.KeyControl(Key::Enter).IsPressed();
  }
  EXPECT_TRUE(downAt2);
  EXPECT_TRUE(upAt4);
}

}  // namespace
}  // namespace engine
