// Message channels: newest-first publish, reentrant subscribe and dispose, listener equality, the
// hidden host and the inert behaviour outside play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/MessageChannel.h"

using engine::testing::TestWorld;
using game::MessageChannel;
using game::MessageListener;

namespace {

struct Ping {
  int value = 0;
};
// The virtual destructor makes the type polymorphic, so an object passed as a BasePing pointer
// still carries its real type for a checked down-cast.
struct BasePing {
  virtual ~BasePing() = default;
};
struct DerivedPing : BasePing {};
// Polymorphic but unrelated to BasePing, so PublishObject can be handed an object whose real type
// is not DerivedPing.
struct OtherPolymorphic {
  virtual ~OtherPolymorphic() = default;
};

struct Recorder;
// Shared log that the handlers append to in call order, so comparing it with an expected list
// checks who was called, in what order and with which value. It outlives a single test, which is
// why it is emptied before a publish is judged.
std::vector<std::string> g_calls;

// A subscriber whose reaction during a publish is set per test.
struct Recorder {
  std::string name;
  MessageListener listener;
  // The reactions run in a fixed order once the call is logged: dispose, then subscribe, then
  // throw. With disposeOnCall and throwOnCall both set, the disposal is done before the exception
  // leaves the handler.
  Recorder* disposeOnCall = nullptr;
  Recorder* subscribeOnCall = nullptr;
  bool throwOnCall = false;

  // The call is logged before any reaction, so a handler that throws still shows up. Ping{1} sent
  // to A gives "A:1", and a null ping gives "A:none".
  static void OnPing(Ping* ping, Recorder* self) {
    g_calls.push_back(self->name + (ping ? ":" + std::to_string(ping->value) : ":none"));
    if (self->disposeOnCall) self->disposeOnCall->listener.Dispose();
    if (self->subscribeOnCall) self->subscribeOnCall->Subscribe();
    if (self->throwOnCall) throw std::runtime_error("handler failed");
  }
  void Subscribe() { listener = MessageChannel<Ping>::Subscribe(this, &OnPing); }
};

class MessageChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Empties the log first, so the returned copy holds the calls of this publish alone. The message
  // is a local passed by address and is gone once this returns.
  std::vector<std::string> Publish(int value) {
    g_calls.clear();
    Ping ping{value};
    MessageChannel<Ping>::Publish(&ping);
    return g_calls;
  }
  // Declared before the recorders, so it is built before them and destroyed after them.
  TestWorld world;
  Recorder a{"A"}, b{"B"}, c{"C"}, d{"D"};
};

using Calls = std::vector<std::string>;

TEST_F(MessageChannelTest, PublishCallsTheNewestSubscriberFirst) {
  a.Subscribe();
  b.Subscribe();
  c.Subscribe();
  EXPECT_EQ(Publish(1), (Calls{"C:1", "B:1", "A:1"}));
  EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), 3);
}

TEST_F(MessageChannelTest, FirstSubscriberCountMakesTheHiddenHostKeptAcrossLoads) {
  // Has to be read before any channel operation: the SubscriberCount call that follows is what
  // adds the host to this scene.
  EXPECT_EQ(engine::SceneManager::DontDestroyOnLoadScene()->RootCount(), 0);
  EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), 0);
  EXPECT_FALSE(MessageChannel<Ping>::IsUnavailable());
  auto* ddol = engine::SceneManager::DontDestroyOnLoadScene();
  ASSERT_EQ(ddol->RootCount(), 1);
  EXPECT_EQ(ddol->RootGameObjects()[0]->Name(), game::MessageChannelHost::HostName);
  world.LoadEmptyScene("next");
  EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), 0);
  EXPECT_EQ(ddol->RootCount(), 1);
}

// Subscribers A, B, C; during the publish one of them disposes a listener. Every subscriber present
// when the publish began and not yet disposed is called once; nobody is called twice.
TEST_F(MessageChannelTest, DisposeDuringPublish) {
  struct Case {
    const char* name;
    char disposer;
    char target;
    Calls during;
    Calls after;
  };
  // Disposing a listener that was already called leaves the current walk unchanged, while
  // disposing one still ahead drops its call. When C disposes B, the walk logs C:1 then A:1, so
  // removing B's record must make the walk neither skip A nor repeat C.
  const Case cases[] = {
      {"own listener", 'C', 'C', {"C:1", "B:1", "A:1"}, {"B:2", "A:2"}},
      {"a listener already called", 'B', 'C', {"C:1", "B:1", "A:1"}, {"B:2", "A:2"}},
      {"the next one to be called", 'C', 'B', {"C:1", "A:1"}, {"C:2", "A:2"}},
      {"the oldest, two places on", 'C', 'A', {"C:1", "B:1"}, {"C:2", "B:2"}},
      {"the oldest, by the middle one", 'B', 'A', {"C:1", "B:1"}, {"C:2", "B:2"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Recorder r[3] = {{"A"}, {"B"}, {"C"}};
    for (auto& x : r) x.Subscribe();
    // The letters index r by their distance from 'A': 'C' - 'A' is 2, so 'C' picks r[2].
    r[tc.disposer - 'A'].disposeOnCall = &r[tc.target - 'A'];
    EXPECT_EQ(Publish(1), tc.during);
    r[tc.disposer - 'A'].disposeOnCall = nullptr;
    EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), 2);
    EXPECT_EQ(Publish(2), tc.after);
    // One of the three is disposed for a second time here, which must change nothing. The
    // recorders end with this iteration, so none may stay subscribed when the next case starts.
    for (auto& x : r) x.listener.Dispose();
    EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), 0);
  }
}

TEST_F(MessageChannelTest, DisposeDuringNestedPublishKeepsTheOuterWalkExact) {
  // B publishes again from inside the walk; the inner publish disposes A, which the outer walk has yet to reach.
  struct Nester {
    static void OnPing(Ping* ping, Nester* self) {
      g_calls.push_back("N:" + std::to_string(ping->value));
      // Only the value 1 nests. The inner message carries 9 and reaches this handler too, so
      // without the check it would publish again without end.
      if (ping->value == 1) {
        Ping inner{9};
        self->victim->disposeOnCall = self->victim;  // A disposes itself when the inner walk reaches it
        MessageChannel<Ping>::Publish(&inner);
      }
    }
    Recorder* victim;
  } nester{&a};
  a.Subscribe();
  auto nesterListener = MessageChannel<Ping>::Subscribe(&nester, &Nester::OnPing);
  c.Subscribe();
  // The outer walk logs C:1 and N:1, then the inner one runs whole as C:9, N:9, A:9, and A leaves
  // there. Back in the outer walk A is gone, so there is no A:1.
  EXPECT_EQ(Publish(1), (Calls{"C:1", "N:1", "C:9", "N:9", "A:9"}));
  EXPECT_EQ(Publish(2), (Calls{"C:2", "N:2"}));
  nesterListener.Dispose();
}

TEST_F(MessageChannelTest, SubscriberAddedDuringPublishIsCalledFirstByTheNextOne) {
  a.Subscribe();
  b.Subscribe();
  b.subscribeOnCall = &d;
  EXPECT_EQ(Publish(1), (Calls{"B:1", "A:1"}));
  // If this stayed set, B would subscribe D again during the second publish.
  b.subscribeOnCall = nullptr;
  EXPECT_EQ(Publish(2), (Calls{"D:2", "B:2", "A:2"}));
}

TEST_F(MessageChannelTest, EqualListenersRemoveTheEarliestRecordEachTime) {
  // This listener and second share receiver and handler, which makes them equal. b.listener has
  // the same handler but another receiver, so it differs.
  MessageListener first = MessageChannel<Ping>::Subscribe(&a, &Recorder::OnPing);
  b.Subscribe();
  MessageListener second = MessageChannel<Ping>::Subscribe(&a, &Recorder::OnPing);
  EXPECT_TRUE(first == second);
  EXPECT_FALSE(first == b.listener);
  second.Dispose();  // removes the earliest equal record, the one subscribed before B
  // The order shows which record went. With the earliest A removed the list is B, A, and newest
  // first gives A:1, B:1; removing the later one would have given B:1, A:1.
  EXPECT_EQ(Publish(1), (Calls{"A:1", "B:1"}));
  second.Dispose();
  EXPECT_EQ(Publish(2), (Calls{"B:2"}));
  first.Dispose();  // nothing equal is left
  EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), 1);
}

TEST_F(MessageChannelTest, SignalHandsEveryHandlerNoMessage) {
  a.Subscribe();
  b.Subscribe();
  MessageChannel<Ping>::PublishSignal();
  EXPECT_EQ(g_calls, (Calls{"B:none", "A:none"}));
}

TEST_F(MessageChannelTest, HandlerErrorEndsThePublishAndReachesThePublisher) {
  a.Subscribe();
  b.Subscribe();
  c.Subscribe();
  b.throwOnCall = true;
  b.disposeOnCall = &c;  // leaves a gap behind the walk before the error
  Ping ping{1};
  EXPECT_THROW(MessageChannel<Ping>::Publish(&ping), std::runtime_error);
  EXPECT_EQ(g_calls, (Calls{"C:1", "B:1"}));
  b.throwOnCall = false;
  b.disposeOnCall = nullptr;
  // The error must not leave the list half walked: C no longer counts, and the next publish
  // reaches B and A as usual.
  EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), 2);
  EXPECT_EQ(Publish(2), (Calls{"B:2", "A:2"}));
}

TEST_F(MessageChannelTest, MissingHandlerIsANullReferenceWhenReached) {
  a.Subscribe();
  // A null handler is accepted on subscribing and fails only when a publish reaches it. It is the
  // newest record, so it is reached before A and the log stays empty.
  auto broken = MessageChannel<Ping>::Subscribe<Recorder>(&b, nullptr);
  Ping ping{1};
  EXPECT_THROW(MessageChannel<Ping>::Publish(&ping), engine::NullReferenceException);
  EXPECT_TRUE(g_calls.empty());
  // Without this the next publish would fail again before getting to A.
  broken.Dispose();
  EXPECT_EQ(Publish(2), (Calls{"A:2"}));
}

// Both handlers add to one counter in different steps, so the total tells who ran: 10 means
// OnDerived alone, 11 would mean both.
struct TypeProbe {
  static void OnBase(BasePing* message, int* count) {
    (void)message;
    ++*count;
  }
  static void OnDerived(DerivedPing* message, int* count) {
    (void)message;
    *count += 10;
  }
};

TEST_F(MessageChannelTest, MessagesReachOnlySubscribersOfTheirExactType) {
  int count = 0;
  auto onBase = MessageChannel<BasePing>::Subscribe(&count, &TypeProbe::OnBase);
  auto onDerived = MessageChannel<DerivedPing>::Subscribe(&count, &TypeProbe::OnDerived);
  DerivedPing derived;
  MessageChannel<DerivedPing>::Publish(&derived);
  EXPECT_EQ(count, 10);
  BasePing* asBase = &derived;
  MessageChannel<DerivedPing>::PublishObject(asBase);  // checked down-cast
  EXPECT_EQ(count, 20);
  OtherPolymorphic other;
  // The cast fails before a handler runs, so the count stays at 20.
  EXPECT_THROW(MessageChannel<DerivedPing>::PublishObject(&other), engine::InvalidCastException);
  EXPECT_EQ(count, 20);
  onBase.Dispose();
  onDerived.Dispose();
}

TEST_F(MessageChannelTest, DestroyedHostIsReplacedByAFreshOneWithEmptyLists) {
  a.Subscribe();
  b.Subscribe();
  auto* ddol = engine::SceneManager::DontDestroyOnLoadScene();
  ASSERT_EQ(ddol->RootCount(), 1);
  engine::Object::DestroyImmediate(ddol->RootGameObjects()[0].Raw());
  // This call already creates the replacement host, which is why the scene has one root again
  // before C subscribes.
  EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), 0);
  ASSERT_EQ(ddol->RootCount(), 1);
  c.Subscribe();
  a.listener.Dispose();  // its list is gone: nothing happens
  EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), 1);
  EXPECT_EQ(Publish(1), (Calls{"C:1"}));
}

// No TestWorld is built here, so the application is not playing. Subscribing yields a listener
// without a container, disposing it does nothing, and publishing reaches nobody.
TEST(MessageChannelOutsidePlay, EveryOperationIsInert) {
  ASSERT_FALSE(engine::Application::IsPlaying());
  Recorder a{"A"};
  a.Subscribe();
  EXPECT_EQ(a.listener.Container(), nullptr);
  a.listener.Dispose();
  g_calls.clear();
  Ping ping{1};
  MessageChannel<Ping>::Publish(&ping);
  MessageChannel<Ping>::PublishSignal();
  EXPECT_TRUE(g_calls.empty());
  // -1 sets an unavailable channel apart from an available one without subscribers, which reports
  // 0.
  EXPECT_EQ(MessageChannel<Ping>::SubscriberCount(), -1);
  EXPECT_TRUE(MessageChannel<Ping>::IsUnavailable());
  a.listener.Invoke(&ping);  // a listener still calls its own handler when asked directly
  EXPECT_EQ(g_calls, (Calls{"A:1"}));
}

}  // namespace
