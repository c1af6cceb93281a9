// The game's input action asset over real devices of every family, and the action observables.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionNames.h"
#include "game/services/input/InputActionObservables.h"
#include "game/services/input/InputSystemManager.h"

namespace game {
namespace {

using engine::GamepadFamily;
using engine::Key;
using engine::ScriptedInput;

// The input object as a scene holds it: the player input names the game's asset by key.
std::string InputSceneJson() {
  // The key and the map name are spliced between raw string pieces with no JSON escaping, so both
  // must be free of quotes and backslashes or the scene will not parse.
  return R"({"objects": [{"id": 1, "name": "Input", "components": [
      {"type": "PlayerInput", "fields": {"m_actions": ")" +
         std::string(GameInputAssetKey) + R"(", "m_defaultActionMap": ")" + std::string(GameActionMapName) +
         R"("}},
      {"type": "InputSystemManager"}]}]})";
}

// Members are built in this order and destroyed in reverse: the devices are added to a world that
// already exists, and the scope goes before the world does. The device references own nothing.
class GameInputTests : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::Keyboard& keyboard = ScriptedInput::AddKeyboard();
  engine::Mouse& mouse = ScriptedInput::AddMouse();
  ActionMapScope scope;

  void SetUp() override {
    // Loading comes first because a named ActionMapScope needs a live InputSystemManager and
    // throws without one. That is also why the scope member starts out empty and gets its map
    // here, not in its declaration.
    engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), InputSceneJson(), "input scene");
    scope = ActionMapScope(GameActionMapName);
  }
  const InputActionSet& Actions() const { return scope.Actions(); }
};

TEST_F(GameInputTests, TheSceneLoadsTheGameAssetByItsKeyOnce) {
  engine::PlayerInput* player = engine::FindObjectOfType<engine::PlayerInput>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->Actions(), nullptr);
  EXPECT_EQ(player->ActionsKey(), GameInputAssetKey);
  // Comparing pointers shows that loading by key hands back the very asset the player holds, not a
  // second copy; the next check goes the other way, from asset to key.
  EXPECT_EQ(player->Actions(), engine::AssetDatabase::Load<engine::InputActionAsset>(GameInputAssetKey).Get());
  EXPECT_EQ(engine::AssetDatabase::KeyOf(player->Actions()), GameInputAssetKey);
}

TEST_F(GameInputTests, TheGameMapFillsEverySlot) {
  for (int i = 0; i < InputActionSlotCount; ++i) {
    // ASSERT, not EXPECT: the next line dereferences the slot, so a missing action has to end the
    // test here, with its name in the message.
    ASSERT_NE(Actions().Slot(i), nullptr) << InputActionNames[static_cast<size_t>(i)];
    EXPECT_TRUE(Actions().Slot(i)->Enabled());
  }
}

TEST_F(GameInputTests, EachActionIsReadByItsNameAsInItsSlot) {
  const InputActionSet& a = Actions();
  // Position is the slot number: Navigate is 0, Submit 3, Throw 6, Click 13. A new action needs
  // its entry at its own index, and the array must hold InputActionSlotCount entries because the
  // loop indexes it that far.
  engine::InputAction* const named[] = {a.Navigate(), a.Horizontal(), a.Vertical(), a.Submit(), a.Cancel(),
                                        a.Start(),    a.Throw(),      a.Option(),   a.Yaw(),    a.Scroll(),
                                        a.Pitch(),    a.Point(),      a.Info(),     a.Click()};
  for (int i = 0; i < InputActionSlotCount; ++i) {
    ASSERT_EQ(named[i], a.Slot(i)) << i;
    EXPECT_EQ(named[i]->Name(), InputActionNames[static_cast<size_t>(i)]);
  }
}

TEST_F(GameInputTests, KeyboardDrivesMenusAndAim) {
  struct Case {
    Key key;
    int slot;
    float value;  // the slot's value while held
  };
  // An arrow key has two rows because it drives two actions at once: UpArrow gives 1 on slot 2
  // (Vertical) and on slot 10 (Pitch), LeftArrow gives -1 on slot 1 (Horizontal) and on slot 8
  // (Yaw).
  const Case cases[] = {
      {Key::Enter, 3, 1.0f},     {Key::Escape, 4, 1.0f},  {Key::Tab, 5, 1.0f},       {Key::Space, 6, 1.0f},
      {Key::Q, 7, 1.0f},         {Key::E, 12, 1.0f},      {Key::LeftArrow, 1, -1.0f}, {Key::D, 1, 1.0f},
      {Key::UpArrow, 2, 1.0f},   {Key::S, 2, -1.0f},      {Key::LeftArrow, 8, -1.0f}, {Key::RightArrow, 8, 1.0f},
      {Key::UpArrow, 10, 1.0f},  {Key::DownArrow, 10, -1.0f}, {Key::PageUp, 9, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::KeyName(c.key)) + " -> " + std::string(InputActionNames[static_cast<size_t>(c.slot)]));
    ScriptedInput::PressKey(c.key);
    world.Step();
    engine::InputAction* action = Actions().Slot(c.slot);
    // A press does not depend on the sign: LeftArrow reads -1 and still counts as pressed.
    EXPECT_TRUE(action->WasPressedThisFrame());
    EXPECT_FLOAT_EQ(action->ReadValue<float>(), c.value);
    // The release gets a step of its own so that the slot is back at 0 before the next row.
    // LeftArrow and D both drive slot 1, and D only counts as a new press once the arrow has let
    // go.
    ScriptedInput::ReleaseKey(c.key);
    world.Step();
    EXPECT_FLOAT_EQ(action->ReadValue<float>(), 0.0f);
  }
}

TEST_F(GameInputTests, EachFamilyConfirmsAndGoesBackOnItsUsualFaceButtons) {
  struct Case {
    GamepadFamily family;
    const char* confirm;
    const char* back;
  };
  const Case cases[] = {
      {GamepadFamily::XInput, "buttonSouth", "buttonEast"},
      {GamepadFamily::DualShock4, "buttonSouth", "buttonEast"},
      {GamepadFamily::DualSense, "buttonSouth", "buttonEast"},
      {GamepadFamily::SteamDeck, "buttonSouth", "buttonEast"},
      {GamepadFamily::Other, "buttonSouth", "buttonEast"},
      {GamepadFamily::SwitchPro, "buttonEast", "buttonSouth"},  // A is on the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::GamepadLayoutName(c.family)));
    // Each case plugs in one pad of its family, so the bindings that answer are those for that
    // pad's layout. The same confirm action is reached by buttonSouth on XInput and by buttonEast
    // on SwitchPro.
    engine::Gamepad& pad = ScriptedInput::AddGamepad(c.family);
    ScriptedInput::Press(pad.GetControl(c.confirm));
    world.Step();
    EXPECT_TRUE(Actions().Action3()->WasPressedThisFrame());
    EXPECT_TRUE(Actions().Action6()->WasPressedThisFrame());  // the throw button
    EXPECT_FALSE(Actions().Action4()->IsPressed());
    // Releasing confirm and pressing back share one step, so a single frame must show Action4
    // pressed and Action3 already up.
    ScriptedInput::Release(pad.GetControl(c.confirm));
    ScriptedInput::Press(pad.GetControl(c.back));
    world.Step();
    EXPECT_TRUE(Actions().Action4()->WasPressedThisFrame());
    EXPECT_FALSE(Actions().Action3()->IsPressed());
    // The pad is removed with its back button still held, and the step lets the removal reach the
    // actions. The next case expects Action4 to be up, so nothing of this pad may linger.
    ScriptedInput::Remove(pad);
    world.Step();
  }
}

TEST_F(GameInputTests, TheLeftStickAimsAndNavigatesOutsideItsDeadZone) {
  engine::Gamepad& pad = ScriptedInput::AddGamepad(GamepadFamily::XInput);
  // A tilt of 0.1 on both axes is about 0.14 long, which lies inside the dead zone, so yaw and
  // pitch must read exactly 0 and not a small drift.
  ScriptedInput::Move(pad.LeftStick(), {0.1f, -0.1f});
  world.Step();
  EXPECT_FLOAT_EQ(Actions().Action8()->ReadValue<float>(), 0.0f);
  EXPECT_FLOAT_EQ(Actions().Action10()->ReadValue<float>(), 0.0f);
  // A full diagonal drives both axes to their ends, 1 and -1, without being shortened to 0.707
  // each. The same tilt also moves the menu actions, Action1 and Action2.
  ScriptedInput::Move(pad.LeftStick(), {1.0f, -1.0f});
  world.Step();
  EXPECT_FLOAT_EQ(Actions().Action8()->ReadValue<float>(), 1.0f);
  EXPECT_FLOAT_EQ(Actions().Action10()->ReadValue<float>(), -1.0f);
  EXPECT_TRUE(Actions().Action1()->WasPressedThisFrame());
  EXPECT_FLOAT_EQ(Actions().Action2()->ReadValue<float>(), -1.0f);
  // The stick is centred first because it holds Action2 at -1; without this step the d-pad would
  // not give a fresh press of the same action.
  ScriptedInput::Move(pad.LeftStick(), {0.0f, 0.0f});
  world.Step();
  ScriptedInput::Press(*pad.Dpad().Children()[0]);  // d-pad up
  world.Step();
  EXPECT_TRUE(Actions().Action2()->WasPressedThisFrame());
  EXPECT_FLOAT_EQ(Actions().Action2()->ReadValue<float>(), 1.0f);
  EXPECT_EQ(Actions().Action0()->ReadValue<engine::Vector2>(), engine::Vector2(0.0f, 1.0f));
}

TEST_F(GameInputTests, PointerDragAimsOnlyWhileItsScaleIsOverridden) {
  world.Step();
  ScriptedInput::MoveMouse(mouse, {40.0f, 0.0f});
  world.Step();
  EXPECT_FLOAT_EQ(Actions().Action8()->ReadValue<float>(), 0.0f);
  // Before the override the drag yields 0. With the factor at 0.01 the 40 units moved along x give
  // 40 x 0.01 = 0.4. No step lies between the override and the read, so the new factor applies to
  // the motion already received.
  Actions().Action8()->ApplyParameterOverride("factor", 0.01f);
  EXPECT_FLOAT_EQ(Actions().Action8()->ReadValue<float>(), 0.4f);
}

TEST_F(GameInputTests, SwitchingAwayAndBackThroughAScope) {
  engine::PlayerInput* player = InputSystemManager::Instance()->GetPlayerInput();
  ASSERT_EQ(player->CurrentActionMap()->Name(), GameActionMapName);
  // The game's asset has one map: binding a name it lacks keeps it and logs the error.
  ActionMapScope missing("Cutscene");
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "Cutscene"));
  // As no switch took place, the map recorded as previous is the current one, and going back below
  // leaves the player where it was.
  EXPECT_EQ(missing.PreviousMapName(), GameActionMapName);
  EXPECT_EQ(missing.Actions().Action6(), Actions().Action6());
  missing.SwitchActionMapIfPresent();
  EXPECT_EQ(player->CurrentActionMap()->Name(), GameActionMapName);
}

// [SECTION] Observables

TEST_F(GameInputTests, TwoSubscriptionsAddTwoHandlersAndEndingOneKeepsTheOther) {
  engine::InputAction& submit = *Actions().Action3();
  // Handler counts are checked against this baseline, so handlers already on the event do not
  // upset the test.
  const size_t before = submit.StartedEvent().HandlerCount();
  std::vector<std::string> seen;
  // Each Subscribe puts one handler of its own on the action's started event. The handlers capture
  // seen by reference, so both subscriptions have to end before this function returns.
  engine::rx::DisposablePtr first =
      InputActionObservables::ObserveStarted(submit).Subscribe([&](const auto& c) {
        EXPECT_TRUE(c.Started());
        seen.push_back("first");
      });
  engine::rx::DisposablePtr second =
      InputActionObservables::ObserveStarted(submit).Subscribe([&](const auto&) { seen.push_back("second"); });
  EXPECT_EQ(submit.StartedEvent().HandlerCount(), before + 2);
  ScriptedInput::PressKey(Key::Enter);
  world.Step();
  // Handlers run in the order they subscribed.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));

  first->Dispose();
  first->Dispose();  // twice is harmless
  EXPECT_EQ(submit.StartedEvent().HandlerCount(), before + 1);
  // Started fires on a new press only, so the key has to go up, in a step of its own, before Enter
  // can fire it again.
  ScriptedInput::ReleaseKey(Key::Enter);
  world.Step();
  ScriptedInput::PressKey(Key::Enter);
  world.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "second"}));
  second->Dispose();
}

TEST_F(GameInputTests, EndingASubscriptionBeforeAnyPressDeliversNothing) {
  int started = 0, performed = 0;
  engine::rx::DisposablePtr s1 =
      InputActionObservables::ObserveStarted(*Actions().Action6()).Subscribe([&](const auto&) { ++started; });
  // This second subscription is the control: performed reaching 1 proves that the press arrived,
  // so started staying at 0 comes from the disposal and not from a lost key.
  engine::rx::DisposablePtr s2 =
      InputActionObservables::ObservePerformed(*Actions().Action6()).Subscribe([&](const auto& c) {
        EXPECT_TRUE(c.Performed());
        ++performed;
      });
  s1->Dispose();
  ScriptedInput::PressKey(Key::Space);
  world.Step();
  EXPECT_EQ(started, 0);
  EXPECT_EQ(performed, 1);
  s2->Dispose();
}

}  // namespace
}  // namespace game
