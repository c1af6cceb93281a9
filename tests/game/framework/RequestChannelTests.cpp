// Request channels: one handler per channel whose work the sender awaits, replacement and the
// registration that clears whichever handler is current, lost sends without a handler, and the
// wait for a handler bound to its owner's lifetime.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/ChannelRequest.h"
#include "game/framework/MessageChannelHost.h"

using engine::GameObject;
using engine::Task;
using engine::TaskStatus;
using engine::testing::TestWorld;

namespace {

struct SpawnStep {};  // the sender type: it only tells channels apart
// Declared ahead because the two aliases name it, and the class itself then derives from a base
// that takes one of those aliases.
class KindDisplay;
using KindRequest = game::ChannelRequest<SpawnStep, KindDisplay, int>;
using KindChannel = game::RequestChannel<SpawnStep, KindDisplay, KindRequest>;

// A handler whose duration and outcome are set per test: it notes the value on entry, works for
// framesOfWork frames, then succeeds or throws.
class KindDisplay : public engine::MonoBehaviour, public game::IRequestHandler<SpawnStep, KindDisplay, KindRequest> {
 public:
  std::vector<int> seen;
  int framesOfWork = 0;
  bool fail = false;

  // With framesOfWork at 0 the loop never suspends, so the work is finished by the time the send
  // call returns. The value is read before the first wait, so seen is filled at once even when the
  // work takes frames.
  Task<> HandleRequestAsync(KindRequest& request) override {
    seen.push_back(request.Value());
    for (int i = 0; i < framesOfWork; ++i) co_await engine::NextFrame();
    if (fail) throw std::runtime_error("display failed");
  }
};

// Adds nothing of its own; it serves as the owner whose lifetime bounds WaitForHandlerAsync.
class Sender : public engine::MonoBehaviour {};

class RequestChannelTest : public ::testing::Test {
 protected:
  KindDisplay* MakeDisplay() { return GameObject::Create("display")->AddComponent<KindDisplay>(); }
  TestWorld world;
};

TEST_F(RequestChannelTest, TheLaterHandlerReplacesTheFirstAndEitherRegistrationClearsIt) {
  KindDisplay* first = MakeDisplay();
  KindDisplay* second = MakeDisplay();
  // This listener is kept although its handler is about to be replaced, because disposing it later
  // must empty the slot that second then holds.
  game::RequestListener firstListener = KindChannel::SetHandler(first);
  KindChannel::SetHandler(second);
  KindRequest request(1);
  Task<> send = request.SendAsync();
  EXPECT_TRUE(send.IsCompleted());
  EXPECT_TRUE(first->seen.empty());
  EXPECT_EQ(second->seen, (std::vector<int>{1}));
  firstListener.Dispose();  // clears the second's registration
  EXPECT_FALSE(KindChannel::HasHandler());
  // With the slot empty the send completes at once and the 2 reaches nobody, so second has still
  // seen only 1.
  Task<> lost = request.SendWithValueAsync(2);
  EXPECT_TRUE(lost.IsCompleted());
  EXPECT_EQ(second->seen, (std::vector<int>{1}));
}

TEST_F(RequestChannelTest, SendWithValueHandsTheValueOverAndKeepsIt) {
  KindDisplay* display = MakeDisplay();
  KindChannel::SetHandler(display);
  KindRequest request(-1);
  EXPECT_EQ(request.Value(), -1);
  Task<> send = request.SendWithValueAsync(3);
  // The handler ran inside the send call and saw 3, so the new value was stored in the request
  // before the handler was called.
  EXPECT_EQ(display->seen, (std::vector<int>{3}));
  EXPECT_EQ(request.Value(), 3);
  EXPECT_TRUE(send.IsCompleted());
}

TEST_F(RequestChannelTest, ASendWithoutAHandlerIsLost) {
  KindRequest request(5);
  Task<> send = request.SendAsync();
  EXPECT_TRUE(send.IsCompleted());
  KindDisplay* display = MakeDisplay();
  KindChannel::SetHandler(display);
  // Frames pass after the registration to show that the earlier request was not queued for a
  // handler that comes late.
  world.Step(2);
  EXPECT_TRUE(display->seen.empty());
}

TEST_F(RequestChannelTest, TheSenderAwaitsTheHandlersWorkAndItsError) {
  KindDisplay* display = MakeDisplay();
  // Two frames of work make the send outlast the first step: the handler is then waiting on its
  // second frame, and the second step completes both it and the send.
  display->framesOfWork = 2;
  KindChannel::SetHandler(display);
  KindRequest request;
  Task<> send = request.SendAsync();
  world.Step();
  EXPECT_FALSE(send.IsCompleted());
  world.Step();
  EXPECT_EQ(send.Status(), TaskStatus::Succeeded);

  display->fail = true;
  display->framesOfWork = 0;
  // The handler throws before this call returns, yet the call itself does not throw. The error is
  // kept in the task and comes out at GetResult.
  Task<> failing = request.SendAsync();
  EXPECT_EQ(failing.Status(), TaskStatus::Faulted);
  EXPECT_THROW(failing.GetResult(), std::runtime_error);
}

// The hidden host (and the handler slot on it) destroyed while the handler works: the sender still
// gets the handler's outcome, not a cancellation.
TEST_F(RequestChannelTest, TheHandlersOutcomeReachesTheSenderWhenTheHostGoesMeanwhile) {
  const struct Case {
    const char* name;
    bool fail;
    TaskStatus expected;
  } cases[] = {{"success", false, TaskStatus::Succeeded}, {"error", true, TaskStatus::Faulted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KindDisplay* display = MakeDisplay();
    display->framesOfWork = 2;
    display->fail = c.fail;
    // Each case has to register again, since the previous one destroyed the host together with its
    // handler slot.
    KindChannel::SetHandler(display);
    KindRequest request(4);
    Task<> send = request.SendAsync();
    // The handler is suspended in its first frame of work at this point, so the host disappears
    // while the send is pending. The display sits on an object of its own and carries on.
    engine::Object::DestroyImmediate(game::MessageChannelHost::Get());
    // The work needs two frames, so three steps are enough for it to end.
    world.Step(3);
    ASSERT_TRUE(send.IsCompleted());
    EXPECT_EQ(send.Status(), c.expected);
    if (c.fail) {
      EXPECT_THROW(send.GetResult(), std::runtime_error);
    }
    EXPECT_EQ(display->seen, (std::vector<int>{4}));
  }
}

TEST_F(RequestChannelTest, ADestroyedHandlerCountsAsNone) {
  KindDisplay* display = MakeDisplay();
  KindChannel::SetHandler(display);
  // The registration is not disposed here; the channel itself has to notice that the handler it
  // holds has been destroyed.
  engine::Object::DestroyImmediate(display->GetGameObject());
  EXPECT_FALSE(KindChannel::HasHandler());
  KindRequest request;
  EXPECT_TRUE(request.SendAsync().IsCompleted());
}

TEST_F(RequestChannelTest, WaitForHandlerEndsAtTheTickAfterRegistration) {
  Sender* sender = GameObject::Create("sender")->AddComponent<Sender>();
  KindRequest request;
  Task<> wait = request.WaitForHandlerAsync(*sender);
  world.Step(2);
  EXPECT_FALSE(wait.IsCompleted());
  KindChannel::SetHandler(MakeDisplay());
  // Registering does not resume the waiter directly. The wait notices the handler at the next
  // tick, so it is still pending here and succeeds after one step.
  EXPECT_FALSE(wait.IsCompleted());
  world.Step();
  EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
}

TEST_F(RequestChannelTest, WaitForHandlerIsCancelledWhenItsOwnerIsDestroyed) {
  Sender* sender = GameObject::Create("sender")->AddComponent<Sender>();
  KindRequest request;
  Task<> wait = request.WaitForHandlerAsync(*sender);
  // No handler is registered in this test, so the wait can end only through its owner, and it must
  // end as Canceled rather than Succeeded.
  engine::Object::Destroy(sender->GetGameObject());
  world.Step(2);
  EXPECT_EQ(wait.Status(), TaskStatus::Canceled);
}

// Runs without a TestWorld. SetHandler returns a listener with no host, disposing it does nothing,
// and a send completes at once, just as it does in play when there is no handler.
TEST(RequestChannelOutsidePlay, EveryOperationIsInert) {
  ASSERT_FALSE(engine::Application::IsPlaying());
  EXPECT_TRUE(KindChannel::IsUnavailable());
  EXPECT_FALSE(KindChannel::HasHandler());
  game::RequestListener listener = KindChannel::SetHandler(nullptr);
  EXPECT_EQ(listener.Host(), nullptr);
  listener.Dispose();
  KindRequest request(1);
  EXPECT_TRUE(request.SendAsync().IsCompleted());
}

}  // namespace
