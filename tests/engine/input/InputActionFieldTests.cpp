// Stand-alone actions authored as fields.

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/input/InputActionField.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

TEST(InputActionFieldTests, TheFieldsMakeOneActionThatFollowsItsBindings) {
  testing::TestWorld world;
  ScriptedInput::AddKeyboard();
  InputActionField field;
  field.m_name = "Open";
  field.m_bindings = {"<Keyboard>/f1", "<Keyboard>/f3"};
  InputAction& action = field.Action();
  // Holds the action past Release, so its disabled state can still be read afterwards.
  Ref<InputAction> kept(&action);
  // The action is built once and then reused; a second instance would miss the handlers added to
  // the first.
  EXPECT_EQ(&field.Action(), &action);
  EXPECT_EQ(action.Type(), InputActionType::Button);
  EXPECT_EQ(action.Bindings().size(), 2u);
  EXPECT_EQ(action.ActionMap(), nullptr);
  int performed = 0;
  action.PerformedEvent().Add([&](const InputActionCallbackContext&) { ++performed; });
  action.Enable();
  // F3 is the second binding, which shows that either one drives the action.
  ScriptedInput::PressKey(Key::F3);
  world.Step();
  EXPECT_EQ(performed, 1);
  field.Release();
  EXPECT_FALSE(action.Enabled());

  InputActionField broken;
  // The missing closing bracket is reported when the action is built, not when the field is
  // assigned.
  broken.m_bindings = {"<Keyboard"};
  EXPECT_THROW(broken.Action(), ArgumentException);
}

}  // namespace
}  // namespace engine
