// The information pages on the shipped view: paging with wrap-around by axis and entries, the
// half-second input gate, a stick that truncates to no step, and the three ways back.

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Gamepad.h"
#include "game/screens/InfoPagesState.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game {
namespace {

using engine::Key;
using screentest::ScreenStart;

// Drives the information pages by keys, stick and the view's own entries, and checks the page
// index or the way back. The fixture runs the state and waits until it has its view. Input is
// ignored at first, so a test steps past the gate before a press that should count.
class InfoPagesStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start = std::make_unique<ScreenStart>(dir.Path());
    state = std::make_shared<InfoPagesState>();
    start->Make(state);
    start->Run();
    // Pages() is null until the view has loaded, and Page and Count use it unchecked.
    ASSERT_TRUE(start->world.StepUntil([&] { return state->Pages() != nullptr; }, 10));
  }
  int Page() const { return state->Pages()->PageIndex(); }
  int Count() const { return state->Pages()->PageCount(); }

  savetest::TempDir dir;
  std::unique_ptr<ScreenStart> start;
  std::shared_ptr<InfoPagesState> state;
};

TEST_F(InfoPagesStateTest, PagesWrapBothWaysAfterTheInputGate) {
  ASSERT_EQ(Count(), 7);
  start->world.StepSeconds(0.5f);  // the open animation has ended; the gate is still shut
  start->Press(Key::RightArrow);
  EXPECT_EQ(Page(), 0) << "ignored in the first half second after the view opened";
  // Brings the time to more than a second since the view was ready, past both the animation and
  // the gate.
  start->world.StepSeconds(0.6f);

  start->Press(Key::LeftArrow);
  EXPECT_EQ(Page(), 6) << "left of the first page is the last";
  start->Press(Key::RightArrow);
  EXPECT_EQ(Page(), 0) << "right of the last page is the first";
  // Submitting an entry has to wrap just as the arrow keys do.
  state->Pages()->PreviousEntry()->Submit();
  EXPECT_EQ(Page(), 6);
  state->Pages()->NextEntry()->Submit();
  EXPECT_EQ(Page(), 0);
}

TEST_F(InfoPagesStateTest, AStickValueBelowOneStepsNoPage) {
  engine::Gamepad& pad = engine::ScriptedInput::AddGamepad();
  start->world.StepSeconds(1.2f);
  // 0.8 truncates to 0 pages, while the full 1.0 below gives 1.
  engine::ScriptedInput::Move(pad.LeftStick(), {0.8f, 0.0f});
  start->world.Step(1);
  EXPECT_EQ(Page(), 0) << "the value truncates to a step of 0";
  // Back to the centre first, so that the full deflection counts as a new movement.
  engine::ScriptedInput::Move(pad.LeftStick(), {0.0f, 0.0f});
  start->world.Step(1);
  engine::ScriptedInput::Move(pad.LeftStick(), {1.0f, 0.0f});
  start->world.Step(1);
  EXPECT_EQ(Page(), 1) << "a full deflection steps";
  EXPECT_EQ(start->flow->Index(), 0);
}

TEST_F(InfoPagesStateTest, ConfirmCancelAndTheThirdButtonReturnToTheMainMenu) {
  const Key keys[] = {Key::Enter, Key::Escape, Key::Tab};
  for (Key key : keys) {
    SCOPED_TRACE(static_cast<int>(key));
    // The first key uses the fixture's own set-up; the later ones need a new one because each pass
    // drops its start object.
    if (key != keys[0]) SetUp();
    start->world.StepSeconds(1.2f);
    start->Press(key);
    ASSERT_TRUE(start->StepUntilDone());
    // The test shares ownership of the state, so it can still be asked after its flow is done.
    EXPECT_EQ(state->Pages(), nullptr) << "the view is released";
    start.reset();
  }
}

}  // namespace
}  // namespace game
