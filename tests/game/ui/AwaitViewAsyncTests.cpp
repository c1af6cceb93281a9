// Awaiting a view's open or close animation.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/testing/TestWorld.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/IAnimatedView.h"

using engine::Task;
using engine::TaskStatus;
using engine::testing::TestWorld;

namespace {

// A view whose animation completes when the test says so.
class AnimatedPanel : public engine::MonoBehaviour, public game::IAnimatedView {
 public:
  // Each call logs its direction and returns the task of `finish`, so one `TrySetResult` ends the
  // play, even when it was set before the call. The token is ignored here, so a cancelled result
  // has to come from `AwaitViewAsync` itself.
  Task<> PlayAsync(bool open, engine::CancellationToken token) override {
    (void)token;
    plays.push_back(open);
    return finish.Task();
  }
  // One entry per call in call order, true for open and false for close; empty means that the
  // animation has not been asked for.
  std::vector<bool> plays;
  engine::TaskCompletionSource<> finish;
};
class PlainPanel : public engine::MonoBehaviour {};

TEST(AwaitViewAsyncTest, WaitsOneFrameThenAwaitsTheAnimation) {
  TestWorld world;
  auto* panel = engine::GameObject::Create("panel")->AddComponent<AnimatedPanel>();
  Task<> wait = game::AwaitViewAsync(panel, false, {});
  EXPECT_FALSE(wait.IsCompleted());
  EXPECT_TRUE(panel->plays.empty()) << "the animation starts only on the next frame";
  world.Step();
  ASSERT_EQ(panel->plays, std::vector<bool>{false});
  EXPECT_FALSE(wait.IsCompleted());
  // No step follows, so the wait has to finish in the same call that completes the source.
  panel->finish.TrySetResult();
  EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
}

TEST(AwaitViewAsyncTest, AnAnimationThatIsAlreadyDoneStillTakesAFrame) {
  TestWorld world;
  auto* panel = engine::GameObject::Create("panel")->AddComponent<AnimatedPanel>();
  // With the source already done, the one-frame delay is the only thing that can keep the wait
  // open.
  panel->finish.TrySetResult();
  Task<> wait = game::AwaitViewAsync(panel, true, {});
  EXPECT_FALSE(wait.IsCompleted());
  world.Step();
  EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
  EXPECT_EQ(panel->plays, std::vector<bool>{true});
}

TEST(AwaitViewAsyncTest, CancelledTokensAndViewsThatCannotAnimateFail) {
  TestWorld world;
  auto* panel = engine::GameObject::Create("panel")->AddComponent<AnimatedPanel>();
  engine::CancellationTokenSource cts;
  Task<> cancelled = game::AwaitViewAsync(panel, true, cts.Token());
  // The cancel falls between the call and its first frame, so the token must be looked at before
  // `PlayAsync`; otherwise `plays` would hold an entry.
  cts.Cancel();
  world.Step();
  EXPECT_EQ(cancelled.Status(), TaskStatus::Canceled);
  EXPECT_TRUE(panel->plays.empty());

  Task<> plain = game::AwaitViewAsync(engine::GameObject::Create("plain")->AddComponent<PlainPanel>(), true, {});
  world.Step();
  EXPECT_THROW(plain.GetResult(), engine::InvalidCastException);
  // A null view needs no step: the exception is there as soon as the result is asked for.
  EXPECT_THROW(game::AwaitViewAsync(nullptr, true, {}).GetResult(), engine::NullReferenceException);
}

}  // namespace
