// The movie state on the shipped movie (8.6 seconds): a natural end finishes once and records the seen flag,
// the skip gate, a double skip and a skip as the movie ends, and the music and cover around it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/screens/MovieState.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game {
namespace {

using engine::Key;
using screentest::ScreenStart;

// Stands in for the screen cover. Its async calls finish without suspending, so fades add no time
// to the movie's own waits, and calls keeps the order of covers and reveals.
class FakeFade final : public ITweenPanel {
 public:
  void ShowImmediate() override { shown = true; }
  void HideImmediate() override { shown = false; }
  void SetColor(const engine::Color&) override {}
  engine::Task<> ShowAsync(int mode) override {
    // In mode 1 a cover that is already shown is left alone and not recorded. ShowAsync(1) twice
    // from hidden gives one "show"; with another mode it gives two.
    if (!(mode == 1 && shown)) calls.push_back("show");
    shown = true;
    co_return;
  }
  engine::Task<> HideAsync(int mode) override {
    if (!(mode == 1 && !shown)) calls.push_back("hide");
    shown = false;
    co_return;
  }
  bool shown = false;
  std::vector<std::string> calls;
};

// The state the movie hands over to; it stays until the test ends.
class NextScreen final : public RootFlowState {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override {
    // Counted before the wait, so Handed turns true as soon as the state is entered, and a second
    // hand-over would show as 2.
    ++runs;
    co_await Flow()->WaitWhileRunningAsync(token);
  }
  int runs = 0;
};

class MovieStateTest : public ::testing::Test {
 protected:
  // The flow already runs when a test body begins. The fade is broadcast and the cues are observed
  // before Run, so nothing from the first frame is missed.
  void SetUp() override {
    start = std::make_unique<ScreenStart>(dir.Path());
    movie = std::make_shared<MovieState<NextScreen>>();
    next = std::make_shared<NextScreen>();
    start->flow = RootFlow::Create(&start->context, {movie, next});
    start->flow->Broadcast<ITweenPanel>(&fade);
    start->SoundObserver([this](std::string_view cue) { cues.emplace_back(cue); });
    start->Run();
  }
  // Also finds an inactive panel. The result is null before the movie view is loaded and after it
  // is released, and the tests use both.
  TimelineVideoPanel* Panel() const { return engine::FindObjectOfType<TimelineVideoPanel>(true); }
  bool Handed() const { return next->runs > 0; }

  savetest::TempDir dir;
  std::unique_ptr<ScreenStart> start;
  FakeFade fade;
  std::shared_ptr<MovieState<NextScreen>> movie;
  std::shared_ptr<NextScreen> next;
  std::vector<std::string> cues;
};

TEST_F(MovieStateTest, AMoviePlayedToItsEndFinishesOnceAndRecordsTheSeenFlag) {
  ASSERT_TRUE(start->world.StepUntil([&] { return Panel() != nullptr && Panel()->IsPlaying(); }, 30));
  EXPECT_EQ(fade.calls, (std::vector<std::string>{"show"}));
  start->world.StepSeconds(1.2f);
  EXPECT_EQ(fade.calls, (std::vector<std::string>{"show", "hide"})) << "the movie is revealed after a second";
  EXPECT_FALSE(Handed());
  // 600 frames are 10 s at 60 frames a second, enough for the 8.6 s movie to end by itself.
  ASSERT_TRUE(start->world.StepUntil([&] { return Handed(); }, 10 * 60));
  EXPECT_TRUE(start->Save().GetFlagC());
  EXPECT_TRUE(start->Save().IsDirty().Value()) << "saved";
  start->world.StepSeconds(1.5f);
  // The second pair belongs to the end: the cover comes down over the movie and then reveals the
  // next screen.
  EXPECT_EQ(fade.calls, (std::vector<std::string>{"show", "hide", "show", "hide"}));
  EXPECT_EQ(next->runs, 1);
  EXPECT_EQ(Panel(), nullptr) << "the movie view is released";
}

TEST_F(MovieStateTest, TheCancelButtonSkipsOnlyAfterTheGateAndTwicePressedFinishesOnce) {
  ASSERT_TRUE(start->world.StepUntil([&] { return Panel() != nullptr; }, 30));
  start->Press(Key::Escape);  // within half a second of the load
  start->world.StepSeconds(0.3f);
  EXPECT_FALSE(movie->IsFinishing());
  // Together with the 0.3 s above this makes at least 0.7 s since the load, past the half-second
  // gate.
  start->world.StepSeconds(0.4f);
  start->Press(Key::Escape);
  EXPECT_TRUE(movie->IsFinishing());
  start->Press(Key::Escape);
  ASSERT_TRUE(start->world.StepUntil([&] { return Handed(); }, 60));
  // Longer than the whole movie, so a playback that went on after the skip would end within this
  // time and hand over again.
  start->world.StepSeconds(9.0f);  // past the movie's own end too
  EXPECT_EQ(next->runs, 1);
  EXPECT_EQ(std::count(cues.begin(), cues.end(), "Decide"), 0);
  EXPECT_TRUE(start->Save().GetFlagC());
  EXPECT_EQ(fade.calls.back(), "hide");
  EXPECT_FALSE(fade.shown) << "the next screen is revealed";
}

TEST_F(MovieStateTest, ASkipAsTheMovieEndsFinishesOnce) {
  ASSERT_TRUE(start->world.StepUntil([&] { return Panel() != nullptr && Panel()->IsPlaying(); }, 30));
  // Stops in the first frame in which the panel no longer plays. Escape goes down before the next
  // step, so the skip and the natural end meet in one frame.
  ASSERT_TRUE(start->world.StepUntil([&] { return !Panel()->IsPlaying(); }, 10 * 60));
  engine::ScriptedInput::PressKey(Key::Escape);  // in the frame the watch sees the end
  start->world.Step(1);
  engine::ScriptedInput::ReleaseKey(Key::Escape);
  start->world.StepSeconds(2.0f);
  EXPECT_EQ(next->runs, 1);
  // One cover before the movie and one at its end.
  EXPECT_EQ(std::count(fade.calls.begin(), fade.calls.end(), "show"), 2);
}

}  // namespace
}  // namespace game
