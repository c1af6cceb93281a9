// The choice dialog on the shipped dialog view: each answer by keys and by pointer, its cues, and the
// view's release.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Object.h"
#include "game/audio/SoundCueNames.h"
#include "game/flow/ChoiceDialogState.h"
#include "tests/game/flow/ScreenTestKit.h"

namespace game {
namespace {

using engine::Key;
using Caller = testing::StubScreen<1>;
using Board = testing::StubScreen<2>;
using Dialog = ChoiceDialogState<Caller, Board>;

// Runs the dialog in a real flow between two stub screens. An answer is judged by which stub ran
// afterwards, so the tests need no access to the dialog's own state.
class ChoiceDialogTest : public testing::ScreenWorld {
 protected:
  std::shared_ptr<RootFlow> flow;

  void Open() {
    // The order is relied on below: States()[0] is the caller, [1] the board and [2] the dialog,
    // and the casts in CallerRuns and BoardRuns are unchecked.
    flow = RootFlow::Create(context.get(), {std::make_shared<Caller>(), std::make_shared<Board>(), std::make_shared<Dialog>()});
    flow->ChangeState<Dialog>();
    flow->Run(engine::CancellationToken::None());
    ASSERT_TRUE(world.StepUntil([] { return engine::FindObjectOfType<MenuPageA>() != nullptr; }, 30));
    world.Step(60);  // the open animation and the 0-step reselect
    EXPECT_TRUE(flow->IsCurrent(flow->States()[2].get()));
  }
  void TearDown() override {
    // The flow is null if a test ends before Open has made one.
    if (flow) flow->Dispose();
  }
  int CallerRuns() const { return static_cast<Caller&>(*flow->States()[0]).Runs; }
  int BoardRuns() const { return static_cast<Board&>(*flow->States()[1]).Runs; }
};

TEST_F(ChoiceDialogTest, KeysAnswerByTheCursorAndEveryAnswerPlaysSelect) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    bool board;
  };
  // The last field tells whether the first choice, the board, is the outcome. Escape and Tab both
  // answer with the second choice, though the cursor still stands on the first.
  const Case cases[] = {
      {"confirm on the first choice", {Key::Enter}, true},
      {"down, then confirm on the second", {Key::DownArrow, Key::Enter}, false},
      {"up wraps to the second", {Key::UpArrow, Key::Enter}, false},
      {"down twice wraps back to the first", {Key::DownArrow, Key::DownArrow, Key::Enter}, true},
      {"cancel on the first choice", {Key::Escape}, false},
      {"the second cancel button", {Key::Tab}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // Throws away the cues of the opening, so that the list read later holds only those of the
    // answer.
    TakeCues();
    for (Key key : c.keys) Tap(key);
    world.Step(60);
    EXPECT_EQ(BoardRuns(), c.board ? 1 : 0);
    EXPECT_EQ(CallerRuns(), c.board ? 0 : 1);
    std::vector<std::string> got = TakeCues();
    // The last key gives the answer and those before it move the cursor. Down, Down, Enter
    // therefore expects two Switch cues, then Select and PanelClose.
    const size_t moves = c.keys.size() - 1;
    std::vector<std::string> want(moves, std::string(SoundCueNames::Switch));
    want.emplace_back(SoundCueNames::Select);
    want.emplace_back(SoundCueNames::PanelClose);
    EXPECT_EQ(got, want);
    EXPECT_EQ(engine::FindObjectOfType<MenuPageA>(), nullptr) << "the view is released";
    // The next case opens a new flow, so this one is closed and given two steps to finish first.
    flow->Dispose();
    world.Step(2);
  }
}

TEST_F(ChoiceDialogTest, APointerSubmitIsRoutedByTheChoiceItWasMadeOn) {
  for (int choice : {0, 1}) {
    SCOPED_TRACE(choice);
    Open();
    TakeCues();
    MenuPageA* page = engine::FindObjectOfType<MenuPageA>();
    ASSERT_NE(page, nullptr);
    // Submits on the item itself. No key has moved the cursor, so for choice 1 the answer has to
    // follow the submitted item and not the cursor's starting place.
    page->Menu()->At(choice).HandleSubmitEvent();
    world.Step(60);
    EXPECT_EQ(BoardRuns(), choice == 0 ? 1 : 0);
    EXPECT_EQ(CallerRuns(), choice == 0 ? 0 : 1);
    const std::vector<std::string> got = TakeCues();
    // Only the counts are checked here: one Select and no Decide, so a pointer answer sounds the
    // same as one by key.
    EXPECT_EQ(std::count(got.begin(), got.end(), std::string(SoundCueNames::Select)), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), std::string(SoundCueNames::Decide)), 0);
    flow->Dispose();
    world.Step(2);
  }
}

}  // namespace
}  // namespace game
