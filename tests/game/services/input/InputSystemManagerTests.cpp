// The input manager: last used device kind from raw events, the cursor lock that follows it,
// switching maps by name and back through ActionMapScope, and the action set's slots.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionNames.h"
#include "game/services/input/InputSystemManager.h"
#include "game/services/steam/SteamStatus.h"

namespace game {
namespace {

using engine::CursorLockMode;
using engine::GamepadFamily;
using engine::Key;
using engine::ScriptedInput;

// A map with every slot's action bound to one key each, and the same map without slot 11.
std::string MapJson(const char* name, bool withSlot11) {
  // The two lists grow together, one entry each per slot, so testing one of them for emptiness is
  // enough to place the commas in both. Testing the index instead would tie the commas to slot 0
  // being present.
  std::string actions, bindings;
  for (int i = 0; i < InputActionSlotCount; ++i) {
    if (i == 11 && !withSlot11) continue;
    const std::string actionName(InputActionNames[static_cast<size_t>(i)]);
    if (!actions.empty()) {
      actions += ",";
      bindings += ",";
    }
    actions += R"({"name": ")" + actionName + R"(", "type": "Button"})";
    // Slot 0 gets f1 and slot 11 gets f12; then the keys wrap, 12 % 12 + 1 = 1, so slot 12 shares
    // f1 with slot 0 and slot 13 shares f2 with slot 1.
    bindings += R"({"action": ")" + actionName + R"(", "path": "<Keyboard>/f)" + std::to_string(i % 12 + 1) + R"("})";
  }
  return std::string(R"({"name": ")") + name + R"(", "actions": [)" + actions + R"(], "bindings": [)" + bindings + "]}";
}

// Both pointers refer to components of a game object in the world and are not owned here. SetUp
// gives the player its default map and its asset before it adds the manager, and each test starts
// with "Menu" as the current map.
class InputSystemManagerTests : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::Keyboard& keyboard = ScriptedInput::AddKeyboard();
  engine::Mouse& mouse = ScriptedInput::AddMouse();
  // "Menu" and "Play" are alike except for their names, so a switch between them shows only in
  // which map's actions are bound. "Partial" is the one without slot 11.
  engine::Ref<engine::InputActionAsset> asset = engine::InputActionAsset::FromJson(
      "{\"maps\": [" + MapJson("Menu", true) + "," + MapJson("Play", true) + "," + MapJson("Partial", false) + "]}",
      "test actions");
  engine::PlayerInput* player = nullptr;
  InputSystemManager* manager = nullptr;

  void SetUp() override {
    engine::GameObject* go = engine::GameObject::Create("Input");
    player = go->AddComponent<engine::PlayerInput>();
    player->SetDefaultActionMap("Menu");
    player->SetActions(asset);
    manager = go->AddComponent<InputSystemManager>();
  }
  InputDeviceKind Kind() const { return manager->DeviceKind().Value(); }
};

TEST_F(InputSystemManagerTests, EachDeviceFamilyGivesItsKind) {
  struct Case {
    GamepadFamily family;
    InputDeviceKind kind;
  };
  const Case cases[] = {
      {GamepadFamily::XInput, InputDeviceKind::XInput},
      {GamepadFamily::DualShock3, InputDeviceKind::PlayStation},
      {GamepadFamily::DualShock4, InputDeviceKind::PlayStation},
      {GamepadFamily::DualSense, InputDeviceKind::PlayStation},
      {GamepadFamily::SwitchPro, InputDeviceKind::SwitchPro},
      {GamepadFamily::SteamDeck, InputDeviceKind::None},  // the pad itself; the Deck is known from Steam
      {GamepadFamily::Other, InputDeviceKind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::GamepadLayoutName(c.family)));
    // Going through the keyboard makes each result a real change. Without it, SteamDeck and Other,
    // both expected to give None, could pass on a value left over from an earlier state.
    ScriptedInput::PressKey(Key::A);  // a known kind between pads
    world.Step();
    ASSERT_EQ(Kind(), InputDeviceKind::Keyboard);
    engine::Gamepad& pad = ScriptedInput::AddGamepad(c.family);
    ScriptedInput::Press(pad.ButtonSouth());
    world.Step();
    EXPECT_EQ(Kind(), c.kind);
    EXPECT_EQ(manager->GetDeviceKind(&pad), c.kind);
    // The key must be up again before the next row, as only a fresh press of A sets the kind back
    // to Keyboard.
    ScriptedInput::ReleaseKey(Key::A);
    ScriptedInput::Remove(pad);
    world.Step();
  }
  EXPECT_EQ(manager->GetDeviceKind(nullptr), InputDeviceKind::None);
}

TEST_F(InputSystemManagerTests, AfterAPadLocksTheCursorTheSecondMouseEventSwitchesBack) {
  engine::Gamepad& pad = ScriptedInput::AddGamepad(GamepadFamily::XInput);
  ScriptedInput::Press(pad.ButtonSouth());
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::XInput);
  // The pad press does two things: it locks the cursor and arms the flag that makes the manager
  // pass over one mouse event. Without the flag, the motion caused by the lock would switch the
  // kind straight back to Mouse.
  EXPECT_EQ(engine::Cursor::LockState(), CursorLockMode::Locked);
  EXPECT_TRUE(manager->IgnoreNextMouse());

  ScriptedInput::MoveMouse(mouse, {10.0f, 10.0f});  // the motion the lock causes
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::XInput);
  // One mouse event uses up the flag, whatever its size, and changes neither the kind nor the
  // lock.
  EXPECT_FALSE(manager->IgnoreNextMouse());
  EXPECT_EQ(engine::Cursor::LockState(), CursorLockMode::Locked);

  ScriptedInput::MoveMouse(mouse, {20.0f, 10.0f});
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::Mouse);
  EXPECT_EQ(engine::Cursor::LockState(), CursorLockMode::None);
}

TEST_F(InputSystemManagerTests, KeyboardLocksTheCursorAndTheMouseFreesIt) {
  ScriptedInput::PressKey(Key::Space);
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::Keyboard);
  EXPECT_EQ(engine::Cursor::LockState(), CursorLockMode::Locked);
  // All three mouse events arrive within one step, so the skip is counted by event and not by
  // frame: the left press is passed over, and the right press is the one that frees the cursor.
  ScriptedInput::Press(mouse.LeftButton());  // skipped once
  ScriptedInput::Release(mouse.LeftButton());  // a release changes nothing that counts
  ScriptedInput::Press(mouse.RightButton());
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::Mouse);
  EXPECT_EQ(engine::Cursor::LockState(), CursorLockMode::None);
}

TEST_F(InputSystemManagerTests, SmallPadMotionIsIgnoredAndAFaceButtonCounts) {
  ScriptedInput::PressKey(Key::A);
  world.Step();
  engine::Gamepad& pad = ScriptedInput::AddGamepad(GamepadFamily::DualSense);
  // A stick at 0.3 and a trigger at 0.4 are too small to count, so resting thumbs or slight drift
  // do not take the kind away from the keyboard.
  ScriptedInput::Move(pad.LeftStick(), {0.3f, 0.0f});
  ScriptedInput::Set(pad.RightTrigger(), 0.4f);
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::Keyboard);
  ScriptedInput::Move(pad.LeftStick(), {-0.7f, 0.0f});  // its left direction reads 0.7
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::PlayStation);
  // The stick returns to centre so that it cannot be what brings the pad back later. B is used
  // because A is still held from the start and would give no new press.
  ScriptedInput::Move(pad.LeftStick(), {0.0f, 0.0f});
  ScriptedInput::PressKey(Key::B);
  world.Step();
  ASSERT_EQ(Kind(), InputDeviceKind::Keyboard);
  ScriptedInput::Press(pad.ButtonEast());
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::PlayStation);
}

TEST_F(InputSystemManagerTests, AKeyReleaseAloneIsIgnored) {
  engine::Gamepad& pad = ScriptedInput::AddGamepad(GamepadFamily::SwitchPro);
  ScriptedInput::PressKey(Key::A);
  world.Step();
  ScriptedInput::Press(pad.ButtonEast());
  world.Step();
  ASSERT_EQ(Kind(), InputDeviceKind::SwitchPro);
  // The release is an event from the keyboard too. If it counted, letting go of a key after
  // picking up a pad would flip the kind back to Keyboard.
  ScriptedInput::ReleaseKey(Key::A);
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::SwitchPro);
}

TEST_F(InputSystemManagerTests, OnTheSteamDeckEveryEventGivesTheDeck) {
  // With this flag set, the device behind an event no longer matters: pad, mouse and keyboard all
  // give SteamDeck. The kind therefore changes once, at the pad press, and the later events must
  // not notify again.
  SteamStatus::SetIsSteamDeck(true);
  int changes = 0;
  manager->DeviceKind().Subscribe([&](InputDeviceKind) { ++changes; }, true);
  engine::Gamepad& pad = ScriptedInput::AddGamepad(GamepadFamily::SteamDeck);
  ScriptedInput::Press(pad.ButtonSouth());
  world.Step();
  // Two moves are sent because the first could be swallowed by the skip that follows a cursor
  // lock.
  ScriptedInput::MoveMouse(mouse, {5.0f, 5.0f});
  ScriptedInput::MoveMouse(mouse, {9.0f, 5.0f});
  ScriptedInput::PressKey(Key::Enter);
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::SteamDeck);
  EXPECT_EQ(changes, 1);
}

TEST_F(InputSystemManagerTests, AScopeSwitchesByNameAndRestoresThePreviousMap) {
  ASSERT_EQ(player->CurrentActionMap()->Name(), "Menu");
  // Binding switches the player to the named map, remembers the one it replaced and fills the
  // scope's action set from the new map.
  ActionMapScope scope = InputSystemManager::BindActionMap("Play");
  EXPECT_EQ(scope.PreviousMapName(), "Menu");
  EXPECT_EQ(player->CurrentActionMap()->Name(), "Play");
  EXPECT_EQ(scope.Actions().Action6(), asset->FindAction("Play/Throw"));

  ActionMapScope nested("Partial");
  EXPECT_EQ(nested.PreviousMapName(), "Play");
  // Scopes have to be undone from the inside out. Here nested returns to "Play" and scope then
  // returns to "Menu"; in the opposite order the player would end on "Play".
  nested.SwitchActionMapIfPresent();
  EXPECT_EQ(player->CurrentActionMap()->Name(), "Play");
  InputSystemManager::SwitchActionMapIfPresent(scope);
  EXPECT_EQ(player->CurrentActionMap()->Name(), "Menu");
  // A switch also moves the enabled state: the map that was left no longer reacts to input, the
  // one returned to does.
  EXPECT_TRUE(asset->FindActionMap("Menu")->Enabled());
  EXPECT_FALSE(asset->FindActionMap("Play")->Enabled());
}

TEST_F(InputSystemManagerTests, AMissingMapKeepsTheCurrentOneAndItsSet) {
  // On an unknown name the call still returns a usable set, that of the map which stays current,
  // so slot 3 is Submit from "Menu" and not null.
  const InputActionSet set = manager->SwitchActionMap("Nowhere");
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "Nowhere"));
  EXPECT_EQ(player->CurrentActionMap()->Name(), "Menu");
  EXPECT_EQ(set.Action3(), asset->FindAction("Menu/Submit"));
}

TEST_F(InputSystemManagerTests, AMapLackingOneSlotLeavesOnlyThatSlotEmpty) {
  const InputActionSet set = manager->SwitchActionMap("Partial");
  for (int i = 0; i < InputActionSlotCount; ++i) {
    SCOPED_TRACE(i);
    if (i == 11) {
      EXPECT_EQ(set.Slot(i), nullptr);
    } else {
      ASSERT_NE(set.Slot(i), nullptr);
      EXPECT_EQ(set.Slot(i)->Name(), InputActionNames[static_cast<size_t>(i)]);
    }
  }
  EXPECT_EQ(set.Action11(), nullptr);
  // A valid slot without an action gives null, while an index past the last slot, 13, throws.
  // Callers need a null check only for the first case.
  EXPECT_THROW(set.Slot(14), engine::ArgumentOutOfRangeException);
}

TEST_F(InputSystemManagerTests, ASecondManagerRemovesItselfAndTheFirstStays) {
  engine::GameObject* other = engine::GameObject::Create("Other");
  // The Ref compares equal to null once its component has been destroyed, which is how the test
  // sees that the second manager is gone after the step.
  engine::Ref<InputSystemManager> second = other->AddComponent<InputSystemManager>();
  world.Step();
  EXPECT_EQ(InputSystemManager::Instance(), manager);
  EXPECT_EQ(second, nullptr);
  ScriptedInput::PressKey(Key::A);
  world.Step();
  EXPECT_EQ(Kind(), InputDeviceKind::Keyboard);  // one listener, one change
}

TEST(InputSystemManagerAbsentTests, WithoutAManagerScopesFailAndRestoringOnlyLogs) {
  engine::testing::TestWorld world;
  // Only the constructor that takes a map name needs a manager. The default one makes an empty
  // scope, whose slots are null and whose switch back logs an error instead of throwing.
  EXPECT_THROW(ActionMapScope("Game"), engine::InvalidOperationException);
  ActionMapScope empty;
  empty.SwitchActionMapIfPresent();
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "No instance of InputSystemManager"));
  EXPECT_EQ(empty.Actions().Action0(), nullptr);
}

TEST(InputSystemManagerAbsentTests, ADestroyedManagerStopsListening) {
  engine::testing::TestWorld world;
  ScriptedInput::AddKeyboard();
  engine::GameObject* go = engine::GameObject::Create("Input");
  go->AddComponent<InputSystemManager>();
  // The test waits for a step after Destroy before it expects the instance to be cleared.
  engine::Object::Destroy(go);
  world.Step();
  EXPECT_EQ(InputSystemManager::Instance(), nullptr);
  ScriptedInput::PressKey(Key::A);
  world.Step();  // no listener left to touch the destroyed manager
  // A living manager would have locked the cursor on this key press, so an unlocked cursor shows
  // that nobody handled it.
  EXPECT_EQ(engine::Cursor::LockState(), CursorLockMode::None);
}

}  // namespace
}  // namespace game
