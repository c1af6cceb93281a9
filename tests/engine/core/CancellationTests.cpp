// Cancellation sources: registrations, linking and CancelAfter on the frame clock.

#include <gtest/gtest.h>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/testing/TestWorld.h"

using engine::CancellationToken;
using engine::CancellationTokenSource;

namespace {

// Covers how cancelling a source reaches its registered callbacks, the sources linked to it and a
// delayed cancel. Callbacks run inside Cancel, so the results are checked right after it, without
// stepping a world. Only CancelAfter needs one, because it waits on the engine's frame clock.
TEST(CancellationTest, RegistrationsRunOnceNewestFirstAndDisposedOnesNever) {
  CancellationTokenSource cts;
  std::vector<int> calls;
  cts.Token().Register([&] { calls.push_back(1); });
  auto reg = cts.Token().Register([&] { calls.push_back(2); });
  cts.Token().Register([&] { calls.push_back(3); });
  reg.Dispose();
  cts.Cancel();
  cts.Cancel();
  EXPECT_EQ(calls, (std::vector<int>{3, 1}));
  int late = 0;
  cts.Token().Register([&] { ++late; });  // already cancelled: runs at once
  EXPECT_EQ(late, 1);
  EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), engine::OperationCanceledException);
  EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

TEST(CancellationTest, LinkedSourceFollowsEitherParentAndUnlinksWhenGone) {
  CancellationTokenSource a, b;
  auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
  EXPECT_FALSE(linked.IsCancellationRequested());
  b.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  // The link goes one way: cancelling one parent reaches the linked source but not the other
  // parent.
  EXPECT_FALSE(a.IsCancellationRequested());

  CancellationTokenSource cancelled;
  cancelled.Cancel();
  // A parent that was cancelled beforehand makes the linked source start out cancelled.
  EXPECT_TRUE(CancellationTokenSource::CreateLinkedTokenSource({cancelled.Token()}).IsCancellationRequested());

  // A dropped linked source leaves no callback behind on its parent.
  CancellationTokenSource parent;
  bool fired = false;
  { auto temp = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()}); }
  parent.Token().Register([&] { fired = true; });
  // Would call into the destroyed linked source if its registration were still on the parent.
  parent.Cancel();
  EXPECT_TRUE(fired);
}

TEST(CancellationTest, CancelAfterUsesScaledFrameTime) {
  engine::testing::TestWorld world;
  CancellationTokenSource cts;
  cts.CancelAfter(0.5f);
  world.StepSeconds(0.45f);
  EXPECT_FALSE(cts.IsCancellationRequested());
  // The steps add up to 0.55 s, past the 0.5 s limit, while 0.45 s was still short of it.
  world.StepSeconds(0.1f);
  EXPECT_TRUE(cts.IsCancellationRequested());
}

}  // namespace
