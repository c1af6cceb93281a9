// Action assets from JSON, the player-input component's current map, and the legacy Input API.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Checks input from the action asset up to the polling API, with devices driven by script. The
// JSON here is shared: one group of tests parses and queries it directly, the fixture hands it to
// a player component, and the last group reads the static Input calls without any asset. A press,
// move or touch is first recorded, then becomes visible through a world step, so the tests follow
// the pattern of acting, stepping and reading. Both maps bind the space key, which leaves the
// enabled state as the one thing that decides whose action reacts.
constexpr const char* TwoMaps = R"({
  "maps": [
    { "name": "Play",
      "actions": [ { "name": "Jump", "type": "Button" }, { "name": "Steer", "type": "Value" } ],
      "bindings": [
        { "action": "Jump", "path": "<Keyboard>/space" },
        { "action": "Steer", "composite": "1DAxis",
          "parts": { "negative": ["<Keyboard>/a", "<Keyboard>/leftArrow"], "positive": "<Keyboard>/d" } } ] },
    { "name": "Menu",
      "actions": [ { "name": "Submit", "type": "Button" } ],
      "bindings": [ { "action": "Submit", "path": "<Keyboard>/space" } ] } ] })";

TEST(InputActionAssetTests, MapsActionsAndBindingsComeFromJson) {
  TestWorld world;
  ScriptedInput::AddKeyboard();
  Ref<InputActionAsset> asset = InputActionAsset::FromJson(TwoMaps, "two maps");
  ASSERT_EQ(asset->ActionMaps().size(), 2u);
  InputAction* steer = asset->FindAction("Play/Steer");
  ASSERT_NE(steer, nullptr);
  EXPECT_EQ(steer->Type(), InputActionType::Value);
  // A bare name is searched across the maps and ignores case, so "submit" finds the same action
  // object as the lookup through the Menu map.
  EXPECT_EQ(asset->FindAction("submit"), asset->FindActionMap("Menu")->FindAction("Submit"));
  // A qualified name stays within its map: Jump exists, but only in Play, so the result is null
  // rather than a match from elsewhere.
  EXPECT_EQ(asset->FindAction("Menu/Jump"), nullptr);
  asset->FindActionMap("Play")->Enable();
  // The left arrow is the second path of the "negative" part, so this also shows that a part may
  // list several keys. With nothing on the positive side the axis reads -1.
  ScriptedInput::PressKey(Key::LeftArrow);
  world.Step();
  EXPECT_FLOAT_EQ(steer->ReadValue<float>(), -1.0f);
}

TEST(InputActionAssetTests, FaultyAssetsNameTheirFault) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"{ not json", "invalid JSON"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Toggle"}]}]})", "unknown type 'Toggle'"},
      {R"({"maps": [{"name": "M", "actions": [], "bindings": [{"action": "B", "path": "<Keyboard>/a"}]}]})",
       "unknown action 'B'"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
           "bindings": [{"action": "A", "composite": "Spiral", "parts": {"up": "<Keyboard>/a"}}]}]})",
       "Unknown binding composite 'Spiral'"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
           "bindings": [{"action": "A", "path": "<Keyboard>/a", "processors": "wobble"}]}]})",
       "Unknown input processor 'wobble'"},
      {R"({"maps": [{"name": "M", "actions": []}, {"name": "M", "actions": []}]})", "already have a map 'M'"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}, {"name": "A", "type": "Value"}]}]})",
       "already has an action 'A'"},
      {R"({"maps": [{"actions": []}]})", "missing text field 'name'"},
  };
  TestWorld world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      InputActionAsset::FromJson(c.json, "faulty");
      ADD_FAILURE() << "no error";
    } catch (const ArgumentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The label given to FromJson must appear beside the fault itself, so that a log line tells
      // which asset to mend.
      EXPECT_NE(std::string(e.what()).find("faulty"), std::string::npos) << e.what();
    }
  }
  // A file that can't be read is an IOException, kept apart from the ArgumentException that faulty
  // content raises.
  EXPECT_THROW(InputActionAsset::LoadFromFile(world.DataDir() / "missing.json"), IOException);
}

// Members are built in the order declared, so the world exists before the keyboard and the asset
// and is destroyed after them. The fixture holds its own reference to the asset, which lets a test
// look at the maps even once the player is gone.
class PlayerInputTests : public ::testing::Test {
 protected:
  TestWorld world;
  Keyboard& keyboard = ScriptedInput::AddKeyboard();
  Ref<InputActionAsset> asset = InputActionAsset::FromJson(TwoMaps, "two maps");
  PlayerInput* player = nullptr;

  // Names the default map before handing over the actions, so each test starts with Play as the
  // current, enabled map.
  void SetUp() override {
    GameObject* go = GameObject::Create("Player");
    player = go->AddComponent<PlayerInput>();
    player->SetDefaultActionMap("Play");
    player->SetActions(asset);
  }
};

TEST_F(PlayerInputTests, OnlyTheCurrentMapFollowsInput) {
  ASSERT_NE(player->CurrentActionMap(), nullptr);
  EXPECT_EQ(player->CurrentActionMap()->Name(), "Play");
  InputAction* jump = asset->FindAction("Play/Jump");
  InputAction* submit = asset->FindAction("Menu/Submit");
  ScriptedInput::PressKey(Key::Space);
  world.Step();
  EXPECT_TRUE(jump->WasPressedThisFrame());
  EXPECT_FALSE(submit->Enabled());

  // The map is called "Menu" in the JSON; the lower-case name shows that switching ignores case.
  player->SwitchCurrentActionMap("menu");
  EXPECT_EQ(player->CurrentActionMap()->Name(), "Menu");
  EXPECT_FALSE(jump->Enabled());
  // Space is still held from the first half. It has to be released and stepped before the next
  // press, or Submit would have no fresh press to report.
  ScriptedInput::ReleaseKey(Key::Space);
  world.Step();
  ScriptedInput::PressKey(Key::Space);
  world.Step();
  EXPECT_TRUE(submit->WasPressedThisFrame());
  EXPECT_FALSE(jump->WasPressedThisFrame());
}

TEST_F(PlayerInputTests, AMissingMapNameLogsAnErrorAndKeepsTheMap) {
  // An unknown name must leave the player usable: the switch reports an error without throwing,
  // and Play stays both current and enabled.
  player->SwitchCurrentActionMap("Cutscene");
  EXPECT_EQ(player->CurrentActionMap()->Name(), "Play");
  EXPECT_TRUE(player->CurrentActionMap()->Enabled());
  EXPECT_TRUE(world.HasLog(LogType::Error, "Cannot find action map 'Cutscene'"));
}

TEST_F(PlayerInputTests, DisablingTheComponentDisablesItsMapUntilEnabledAgain) {
  player->SetEnabled(false);
  EXPECT_FALSE(player->CurrentActionMap()->Enabled());
  player->SetEnabled(true);
  EXPECT_TRUE(player->CurrentActionMap()->Enabled());
  // Destruction is carried out by the step, after which the player pointer must not be used. The
  // map is therefore read through the asset.
  Object::Destroy(player->GetGameObject());
  world.Step();
  EXPECT_FALSE(asset->FindActionMap("Play")->Enabled());
}

// [SECTION] Legacy Input

TEST(LegacyInputTests, KeysAndButtonsDownForOneFrameHeldUntilReleased) {
  TestWorld world;
  ScriptedInput::AddKeyboard();
  Mouse& mouse = ScriptedInput::AddMouse();
  ScriptedInput::PressKey(Key::W);
  ScriptedInput::Press(mouse.LeftButton());
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // W is the positive key of the Vertical axis, so holding it gives exactly 1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_TRUE(Input::AnyKey());
  // A second step without new input ends the "down" frame, while the held state lasts until the
  // release below.
  world.Step();
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_TRUE(Input::GetMouseButton(0));
  ScriptedInput::ReleaseKey(Key::W);
  ScriptedInput::Release(mouse.LeftButton());
  world.Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::AnyKey());
  // An index past the supported buttons and an unknown axis name both throw, instead of reading as
  // "not pressed" or zero.
  EXPECT_THROW(Input::GetMouseButton(3), ArgumentOutOfRangeException);
  EXPECT_THROW(Input::GetAxis("Sideways"), ArgumentException);
}

TEST(LegacyInputTests, AxesFallBackToTheLeftStickOutsideItsDeadZone) {
  TestWorld world;
  ScriptedInput::AddKeyboard();
  Gamepad& pad = ScriptedInput::AddGamepad();
  // The two components fall on either side of the dead zone: 0.1 reads as 0, while -0.6 passes
  // through without being rescaled.
  ScriptedInput::Move(pad.LeftStick(), {0.1f, -0.6f});
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.6f);
  // The key gives a full 1 although the stick still rests at 0.1, so the stick counts only where
  // no key drives the axis.
  ScriptedInput::PressKey(Key::RightArrow);
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
}

TEST(LegacyInputTests, TouchesBeginMoveStayAndEnd) {
  TestWorld world;
  // The arguments are the touch's id, its position and whether it is still down. Reports that
  // share id 7 continue one touch.
  Input::ReportTouch(7, {10.0f, 20.0f}, true);
  world.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Input::ReportTouch(7, {15.0f, 20.0f}, true);
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous position: 15 - 10 = 5 across and 20 - 20 = 0 along the
  // other axis.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5.0f, 0.0f));
  // No report comes before this step, so the touch persists by itself and turns Stationary instead
  // of vanishing.
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::ReportTouch(7, {15.0f, 20.0f}, false);
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch can be read for one frame. The next step removes it, and index 0 is then out of
  // range.
  world.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace engine
