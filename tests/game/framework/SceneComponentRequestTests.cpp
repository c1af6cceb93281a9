// Scene-component requests: providers answer at the tick after the request (never synchronously),
// the earliest subscriber's answer stays, cancellation yields a lease without a value, and a
// destroyed component reads as none.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/SceneComponentRequest.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Task;
using engine::testing::TestWorld;
using game::ComponentLease;
using game::IComponentRequest;
using game::MessageChannel;
using game::SceneComponentRequest;

namespace {

// Checks that a request started with AcquireAsync stays pending until the world steps, and that
// the lease it yields follows the life of the component behind it. Panel plays the provider: it
// subscribes to the request channel in Awake, hands itself over when asked and counts its answers.
// A typical test creates panels, starts an acquisition, steps the world and then reads the lease.
// The step has to come before GetResult, because nothing is answered inside the AcquireAsync call.
struct IPanel {
  virtual ~IPanel() = default;
};
struct Unrelated {
  virtual ~Unrelated() = default;
};

// Follows the provider contract: answers requests for its type from Awake until it is destroyed.
class Panel : public engine::MonoBehaviour, public IPanel {
 public:
  int answered = 0;

 protected:
  // OnRequest is static, so passing this to Subscribe is what lets the callback receive the panel
  // as its self argument.
  void Awake() override { m_listener = MessageChannel<IComponentRequest<Panel>>::Subscribe(this, &OnRequest); }
  // Ends the subscription with the component; a later HasProvider call relies on this to report
  // false.
  void OnDestroy() override { m_listener.Dispose(); }

 private:
  // Provides without checking whether another panel has answered. Subscribers are asked newest
  // first, so the earliest one calls Provide last and its value stands.
  static void OnRequest(IComponentRequest<Panel>* request, Panel* self) {
    ++self->answered;
    request->Provide(self);
  }
  game::MessageListener m_listener;
};

class SceneComponentRequestTest : public ::testing::Test {
 protected:
  Panel* MakePanel(const char* name) { return GameObject::Create(name)->AddComponent<Panel>(); }
  TestWorld world;
};

TEST_F(SceneComponentRequestTest, AProviderPresentBeforeTheRequestIsFoundAtTheNextTick) {
  Panel* panel = MakePanel("panel");
  Task<ComponentLease<Panel>> acquire = SceneComponentRequest<Panel>::AcquireAsync({});
  EXPECT_FALSE(acquire.IsCompleted());
  // The request counts as in use from the call itself, before a value exists.
  EXPECT_TRUE(SceneComponentRequest<Panel>::Instance().InUse());
  world.Step();
  ASSERT_TRUE(acquire.IsCompleted());
  ComponentLease<Panel> lease = acquire.GetResult();
  EXPECT_EQ(lease.Value().Get(), panel);
  EXPECT_EQ(panel->answered, 1);
}

TEST_F(SceneComponentRequestTest, AProviderThatArrivesWhileTheRequestWaitsIsFoundAtTheTickAfter) {
  Task<ComponentLease<Panel>> acquire = SceneComponentRequest<Panel>::AcquireAsync({});
  world.Step(3);
  // Three ticks without a provider neither fail nor end the request; it goes on waiting.
  EXPECT_FALSE(acquire.IsCompleted());
  Panel* panel = MakePanel("late");
  world.Step();
  ASSERT_TRUE(acquire.IsCompleted());
  EXPECT_EQ(acquire.GetResult().Value().Get(), panel);
}

TEST_F(SceneComponentRequestTest, WithTwoProvidersTheEarliestSubscriberWins) {
  Panel* first = MakePanel("first");
  Panel* second = MakePanel("second");
  Task<ComponentLease<Panel>> acquire = SceneComponentRequest<Panel>::AcquireAsync({});
  world.Step();
  EXPECT_EQ(acquire.GetResult().Value().Get(), first);
  EXPECT_EQ(second->answered, 1);  // both were asked, newest first
}

TEST_F(SceneComponentRequestTest, ReleasingALeaseKeepsTheValueAndAnotherAcquisitionAsksAgain) {
  Panel* panel = MakePanel("panel");
  Task<ComponentLease<Panel>> first = SceneComponentRequest<Panel>::AcquireAsync({});
  world.Step();
  ComponentLease<Panel> lease = first.GetResult();
  // Disposing gives up the use of the request, not the component the lease already holds.
  lease.Dispose();
  EXPECT_FALSE(SceneComponentRequest<Panel>::Instance().InUse());
  EXPECT_EQ(lease.Value().Get(), panel);
  Task<ComponentLease<Panel>> second = SceneComponentRequest<Panel>::AcquireAsync({});
  world.Step();
  EXPECT_EQ(second.GetResult().Value().Get(), panel);
  // One answer per acquisition: the second request asks the panel again instead of reusing the
  // first result.
  EXPECT_EQ(panel->answered, 2);
}

TEST_F(SceneComponentRequestTest, CancellationDuringTheWaitGivesALeaseWithoutAValue) {
  CancellationTokenSource cts;
  Task<ComponentLease<Panel>> acquire = SceneComponentRequest<Panel>::AcquireAsync(cts.Token());
  world.Step(2);
  cts.Cancel();
  world.Step();
  ASSERT_TRUE(acquire.IsCompleted());
  // Cancelling is not reported as a cancelled task, so a caller can take the result but must test
  // the lease for a value.
  EXPECT_EQ(acquire.Status(), engine::TaskStatus::Succeeded);
  EXPECT_FALSE(acquire.GetResult().Value());
}

TEST_F(SceneComponentRequestTest, LeaseConvertsToWhatTheComponentIs) {
  Panel* panel = MakePanel("panel");
  Task<ComponentLease<Panel>> acquire = SceneComponentRequest<Panel>::AcquireAsync({});
  world.Step();
  ComponentLease<Panel> lease = acquire.GetResult();
  // IPanel is the second base of Panel, so its pointer may differ in address from the Panel
  // pointer; the cast makes both sides the same kind.
  EXPECT_EQ(lease.As<IPanel>(), static_cast<IPanel*>(panel));
  // A type the component does not derive from gives null rather than an error.
  EXPECT_EQ(lease.As<Unrelated>(), nullptr);
  engine::Ref<engine::MonoBehaviour> asBehaviour = lease.As<engine::MonoBehaviour>();
  EXPECT_EQ(asBehaviour.Get(), panel);
}

TEST_F(SceneComponentRequestTest, ADestroyedProviderReadsAsNoneAndStopsAnswering) {
  Panel* panel = MakePanel("panel");
  Task<ComponentLease<Panel>> acquire = SceneComponentRequest<Panel>::AcquireAsync({});
  world.Step();
  ComponentLease<Panel> lease = acquire.GetResult();
  // Takes effect at once, so the checks below need no step in between.
  engine::Object::DestroyImmediate(panel->GetGameObject());
  EXPECT_FALSE(lease.Value());
  EXPECT_EQ(lease.As<IPanel>(), nullptr);
  EXPECT_FALSE(SceneComponentRequest<Panel>::HasProvider());
}

TEST(SceneComponentRequestOutsidePlay, HasNoProvider) {
  // A plain TEST creates no TestWorld, so this asks while nothing is playing and expects a plain
  // false.
  EXPECT_FALSE(SceneComponentRequest<Panel>::HasProvider());
  EXPECT_FALSE(ComponentLease<Panel>{}.Value());
}

}  // namespace
