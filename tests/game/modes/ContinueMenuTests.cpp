// The continue menu on its shipped views: which entry each input chooses, the cues, and that the
// screen is covered and half a second passes before the next state starts.

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "game/modes/ModeContinueMenuStates.h"
#include "tests/game/modes/ModeFlowWorld.h"

namespace game {
namespace {

using engine::Key;
using testing::EndState;

// Runs a menu state as state 0 of a flow that also holds an end state for each mode's play
// session. Choosing to play again moves the flow to one of those end states, which counts its run,
// while leaving finishes the flow without running either. Start has to come first, since it waits
// until the panel exists and has opened before keys or submits are sent.
class ContinueMenuTest : public testing::ModeFlowWorld {
 protected:
  std::shared_ptr<EndState<ModeAPlaySessionTarget>> play = std::make_shared<EndState<ModeAPlaySessionTarget>>();
  std::shared_ptr<EndState<ModeBPlaySessionTarget>> playB = std::make_shared<EndState<ModeBPlaySessionTarget>>();

  // The returned reference stays good as long as the fixture's flow holds the menu, so it must not
  // be used after the next Start.
  template <class TMenu>
  TMenu& Start() {
    auto menu = std::make_shared<TMenu>();
    RunFlow({menu, play, playB});
    EXPECT_TRUE(world.StepUntil([] { return engine::FindObjectOfType<ContinueMenuPanel>() != nullptr; }, 10));
    world.Step(30);  // the open animation
    return *menu;
  }
};

TEST_F(ContinueMenuTest, EachInputChoosesItsEntry) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    bool playsAgain;
    int switches;
  };
  // Play again is selected at first and there are two entries, so Up wraps to leave with one
  // Switch cue, and two Downs go to leave and back with two.
  const Case cases[] = {
      {"confirm on play again", {Key::Enter}, true, 0},
      {"up wraps to leave", {Key::UpArrow, Key::Enter}, false, 1},
      {"down, down back to play again", {Key::DownArrow, Key::DownArrow, Key::Enter}, true, 2},
      {"button 5 leaves from play again", {Key::Tab}, false, 0},
      {"button 5 leaves from leave", {Key::DownArrow, Key::Tab}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cue list and the run counter belong to the fixture and carry over between cases, so they
    // are cleared first.
    cues.clear();
    play->runs = 0;
    ModeAContinueMenuState& menu = Start<ModeAContinueMenuState>();
    for (Key key : c.keys) Tap(key);
    ASSERT_TRUE(world.StepUntil([&] { return run->IsCompleted(); }, 200));
    run->GetResult();
    // The flow ends as Finished on both paths, because the end state finishes it too; the run
    // count is what tells them apart.
    EXPECT_EQ(play->runs, c.playsAgain ? 1 : 0);
    EXPECT_EQ(flow->Status(), GameFlowStatus::Finished);
    EXPECT_EQ(Count("Switch"), c.switches);
    EXPECT_EQ(Count("Select"), 1) << "one entry submitted once";
    EXPECT_EQ(engine::FindObjectOfType<ContinueMenuPanel>(), nullptr) << "the view is released";
    EXPECT_TRUE(menu.Sender().has_value());
    flow->Dispose();
  }
}

TEST_F(ContinueMenuTest, AClickOnAnEntryChoosesIt) {
  Start<ModeAContinueMenuState>();
  auto* panel = engine::FindObjectOfType<ContinueMenuPanel>();
  panel->MenuList()->Items()[1]->HandleSubmitEvent();
  ASSERT_TRUE(world.StepUntil([&] { return run->IsCompleted(); }, 200));
  EXPECT_EQ(play->runs, 0) << "leave";
  EXPECT_EQ(Count("Select"), 1);
}

TEST_F(ContinueMenuTest, AfterTheChoiceTheViewClosesTheScreenIsCoveredAndHalfASecondPasses) {
  Start<ModeBContinueMenuState>();
  Tap(Key::Enter);
  EXPECT_FALSE(flow->IsRunning()) << "the choice is made";
  int frames = 0;
  // The predicate counts its own calls, and the sum below comes to 10 + 6 + 30 = 46.
  ASSERT_TRUE(world.StepUntil([&] { ++frames; return playB->runs == 1; }, 200));
  EXPECT_EQ(panel.log, std::vector<std::string>{"cover:1"});
  // The close animation (about 0.25 s), the fade's frames, then 0.5 s.
  EXPECT_GE(frames, 10 + testing::RecordingPanel::FadeFrames + 30);
  EXPECT_EQ(play->runs, 0) << "mode B's play session, not mode A's";
}

}  // namespace
}  // namespace game
