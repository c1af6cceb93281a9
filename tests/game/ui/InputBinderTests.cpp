// Screen input chains on scripted keyboard input: hold-to-repeat timing, what ends a repeat, and the
// handler forms. Also the view key tables on both platforms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/SceneFile.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/steamworks/SteamApi.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/testing/TestWorld.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionNames.h"
#include "game/ui/InputBinder.h"
#include "game/ui/PlatformTextTables.h"

namespace game {
namespace {

using engine::Key;
using engine::ScriptedInput;

// Runs a screen's chain in its Update while polling is on.
class Poller : public engine::MonoBehaviour {
 public:
  // The chain runs once a frame and builds its binder anew, so a repeat's timing cannot live in
  // the binder. Clearing `poll` stops the chain while the object keeps updating.
  void Update() override {
    if (poll && chain) chain();
  }
  std::function<void()> chain;
  bool poll = true;
};

class InputBinderTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::Keyboard& keyboard = ScriptedInput::AddKeyboard();
  ActionMapScope scope;
  Poller* poller = nullptr;
  std::vector<std::string> calls;
  std::vector<int> frames;

  void SetUp() override {
    const std::string json = R"({"objects": [{"id": 1, "name": "Input", "components": [
        {"type": "PlayerInput", "fields": {"m_actions": ")" +
                             std::string(GameInputAssetKey) + R"(", "m_defaultActionMap": ")" +
                             std::string(GameActionMapName) + R"("}}, {"type": "InputSystemManager"}]}]})";
    engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), json, "input scene");
    // The scope is made from the action map's name once the scene with the PlayerInput is loaded;
    // before that the member is an empty default.
    scope = ActionMapScope(GameActionMapName);
    poller = engine::GameObject::Create("screen")->AddComponent<Poller>();
  }
  InputBinder<InputBinderTest*> Binder() { return InputBinder<InputBinderTest*>::Create(scope.Actions(), this); }
  std::function<void(InputBinderTest*)> Record(std::string name) {
    // The name is captured by value, since the handler outlives this call; the fixture comes in as
    // the binder's context argument.
    return [name](InputBinderTest* t) {
      t->calls.push_back(name);
      t->frames.push_back(engine::Time::FrameCount());
    };
  }
  // Frames of the calls relative to the first.
  std::vector<int> Relative() const {
    // `frames.front()` is read inside the loop, so with no calls recorded the result is empty and
    // the missing first element is not touched.
    std::vector<int> out;
    for (int f : frames) out.push_back(f - frames.front());
    return out;
  }
};

TEST_F(InputBinderTest, HoldingRepeatsAtAQuarterSecondThenEveryTenth) {
  poller->chain = [this] { Binder().OnAxis1PositiveRepeat(Record("right")); };
  ScriptedInput::PressKey(Key::D);
  world.Step(30);  // 0.5 s at 60 frames a second
  // At 60 frames a second 0.25 s is 15 frames and 0.1 s is 6, so the calls fall on 0, 15, 21 and
  // 27. The next would be 33, past the 30 steps.
  EXPECT_EQ(Relative(), (std::vector<int>{0, 15, 21, 27})) << "the press, then 0.25, 0.35, 0.45 s";
  ScriptedInput::ReleaseKey(Key::D);
  world.Step(30);
  EXPECT_EQ(calls.size(), 4u) << "a release seen by the operation ends the repeat";

  calls.clear();
  frames.clear();
  ScriptedInput::PressKey(Key::D);
  world.Step(10);
  ScriptedInput::ReleaseKey(Key::D);
  world.Step(30);
  EXPECT_EQ(calls.size(), 1u) << "released within 0.25 s: once";
}

TEST_F(InputBinderTest, BinderButtonsEndRepeatsAndHandlersDoNot) {
  bool useBinderButton = false;
  poller->chain = [&] {
    auto chain = Binder().OnAxis2PositiveRepeat(Record("up"));
    if (useBinderButton) {
      chain.OnButton3(Record("submit"));
    } else {
      InputActionHandlers<InputBinderTest*>::TryButton3(scope.Actions(), this, Record("submit"));
    }
  };
  ScriptedInput::PressKey(Key::UpArrow);
  world.Step(16);
  ASSERT_EQ(calls.size(), 2u);
  ScriptedInput::PressKey(Key::Enter);
  ScriptedInput::ReleaseKey(Key::Enter);
  // The first 16 frames, 0 to 15, gave two calls. These 12 run to frame 27 and catch the repeats
  // at 21 and 27, so the submit at 16 falls between the two pairs.
  world.Step(12);
  EXPECT_EQ(calls, (std::vector<std::string>{"up", "up", "submit", "up", "up"})) << "a handler leaves the repeat";

  useBinderButton = true;
  ScriptedInput::PressKey(Key::Enter);
  world.Step(1);
  ScriptedInput::ReleaseKey(Key::Enter);
  // The up key is still held, so the button is what ends the repeat: the next call would have come
  // at frame 33, well within these 30.
  world.Step(30);
  EXPECT_EQ(calls.back(), "submit") << "a binder button ends it before its callback";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "up"), 4);
}

TEST_F(InputBinderTest, LeftReplacesRightAndTheOtherAxisRunsOn) {
  poller->chain = [this] {
    Binder()
        .OnAxis1PositiveRepeat(Record("right"))
        .OnAxis1NegativeRepeat(Record("left"))
        .OnAxis2NegativeRepeat(Record("down"));
  };
  ScriptedInput::PressKey(Key::D);
  ScriptedInput::PressKey(Key::DownArrow);
  world.Step(16);
  ScriptedInput::ReleaseKey(Key::D);
  ScriptedInput::PressKey(Key::A);
  // Left is pressed at frame 16 and starts its own delay, with calls at 16 and 31 and the next due
  // at 37, after the last frame, 35. Down keeps its rhythm from the start: 0, 15, 21, 27 and 33.
  world.Step(20);
  const auto count = [&](const char* name) { return std::count(calls.begin(), calls.end(), name); };
  EXPECT_EQ(count("right"), 2);
  EXPECT_EQ(count("left"), 2) << "the press and 0.25 s later";
  EXPECT_EQ(count("down"), 5) << "0, 0.25, 0.35, 0.45, 0.55 s: the vertical repeat ran on";
}

TEST_F(InputBinderTest, AScreenThatStopsPollingIsNotCalledAgain) {
  poller->chain = [this] { Binder().OnAxis2NegativeRepeat(Record("down")); };
  ScriptedInput::PressKey(Key::S);
  world.Step(5);
  poller->poll = false;
  // S is still held for this whole second, so the handler is reached through the polling chain and
  // not by the key alone.
  world.Step(60);
  EXPECT_EQ(calls.size(), 1u);
  // Slot 1 is the one filled by a repeat on axis 2. A handle found there does not mean that calls
  // still come.
  ASSERT_NE(InputHook::ActiveRepeats()[1], nullptr) << "the handle stays in its holder";
}

TEST_F(InputBinderTest, HandlerFormsAnswerWhetherTheyFired) {
  std::vector<std::string> seen;
  const auto note = [&](std::string s) { return [&seen, s](InputBinderTest*) { seen.push_back(s); }; };
  const auto noteValue = [&](std::string s) { return [&seen, s](InputBinderTest*, float v) { seen.push_back(s + std::to_string(int(v))); }; };
  bool fired = false;
  poller->chain = [&] {
    // Choice 7 is outside the five callbacks, so just the first handler runs, and the call still
    // answers true. Choice 2 below runs the first and then c2.
    if (InputActionHandlers<InputBinderTest*>::TryButton3Choice(scope.Actions(), 7, this, note("first"),
                                                                 {note("c0"), note("c1"), note("c2"), note("c3"), note("c4")})) {
      fired = true;
    }
    InputActionHandlers<InputBinderTest*>::TryButton3Choice(scope.Actions(), 2, this, note("first"),
                                                            {note("c0"), note("c1"), note("c2"), note("c3"), note("c4")});
    // The A key gives -1: the value handler runs first, then the negative one, and the positive
    // one is left out.
    InputActionHandlers<InputBinderTest*>::TryAxis1(scope.Actions(), this, noteValue("value"), noteValue("neg"), noteValue("pos"));
  };
  ScriptedInput::PressKey(Key::Enter);
  ScriptedInput::PressKey(Key::A);
  world.Step(1);
  EXPECT_TRUE(fired);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "first", "c2", "value-1", "neg-1"})) << "kind 7 runs the first only";
}

// The tables are made once per process: each platform runs in a child process of its own.
void CheckTables(bool handheld) {
  namespace t = PlatformTextTables;
  const std::string p = handheld ? "handheld/" : "";
  const std::string pb = handheld ? "handheld-layout/" : "";
  // Each check leaves with its own exit code, so a failed run tells which key was wrong; 0 is
  // reached when they all hold.
  if (t::DeckPrefix() != p || t::DeckPrefixB() != pb) std::exit(1);
  if (t::ModeA().ModeAStartViewKey != p + "prefabs/ui/modes/ModeA/Start") std::exit(2);
  if (t::ModeA().ModeASessionUiKey != t::ModeA().ModeAStartViewKey) std::exit(3);
  if (t::ModeB().ModeBStartViewKey != p + "prefabs/ui/modes/ModeB/Start") std::exit(4);
  if (t::FrontEnd().OptionsViewKey != pb + "prefabs/ui/ResetMenuPanel") std::exit(5);
  if (t::FrontEnd().MainMenuViewKey != "prefabs/ui/MainMenu") std::exit(6);
  if (t::ModeA().ModeAHudKey != "prefabs/ui/modes/ModeA/Hud" || t::ModeB().ModeBHudKey != "prefabs/ui/modes/ModeB/Hud") std::exit(7);
  if (t::ModeB().AltResultViewKey != "prefabs/ui/modes/ModeB/AltResult") std::exit(8);
  std::exit(0);
}

TEST(PlatformTextTablesDeathTest, OnlyTheHandheldKeysTakeTheirPrefix) {
  // This style starts the test binary afresh for the child, so tables made earlier in the parent
  // cannot carry over into it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool handheld : {false, true}) {
    // The platform must be set before the first table access, because the tables keep what they
    // were made with. Exit code 9 means that the Steam API did not start.
    EXPECT_EXIT(
        {
          engine::testing::TestWorld world;
          engine::steamworks::testing::SetOnDeck(handheld);
          if (handheld && !engine::steamworks::SteamAPI_Init()) std::exit(9);
          CheckTables(handheld);
        },
        ::testing::ExitedWithCode(0), "")
        << (handheld ? "handheld" : "PC");
  }
}

}  // namespace
}  // namespace game
