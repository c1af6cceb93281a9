// Frame-driven sources, object-bound streams, AddTo, the component pool and per-object streams.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "engine/testing/TestWorld.h"

using namespace engine::rx;
using engine::GameObject;
using engine::testing::TestWorld;

namespace {

// Checks streams that are driven by frames or tied to engine objects by subscribing, stepping a
// TestWorld and comparing what the handlers recorded. Frame and timer sources deliver during Step,
// so the order subscribe, step, check matters in each test. Handlers write to captured locals, and
// delivery ends by disposing the subscription, by the source completing, or by the bound object
// being destroyed. Where Destroy is used, the world is stepped before the outcome is checked. The
// pool tests use the same world to follow components through creation, reuse and destruction.
TEST(SourceTest, EveryUpdateCountsFramesFromTheNextOneUntilDisposed) {
  TestWorld world;
  std::vector<long> out;
  auto sub = EveryUpdate().Subscribe([&](const long& n) { out.push_back(n); });
  EXPECT_TRUE(out.empty());
  world.Step(3);
  // Three steps gave 0, 1 and 2; were the subscription still attached, the next two steps would
  // add 3 and 4.
  sub->Dispose();
  world.Step(2);
  EXPECT_EQ(out, (std::vector<long>{0, 1, 2}));
}

TEST(SourceTest, TimersFireOnScaledTime) {
  struct Case {
    const char* name;
    Observable<long> source;
    int frames;  // at 0.1 s per frame
    std::vector<int> firedAtFrames;
    bool completes;
  };
  TestWorld world(0.1f);
  // A timer fires on the first frame at or past its due time: 0.25 s is passed at 0.3 s, so frame
  // 3. The periodic case is due at 0.1, 0.3 and 0.5 s, so frames 1, 3 and 5.
  std::vector<Case> cases{{"one-shot", Timer(0.25f), 5, {3}, true},
                          {"periodic", Timer(0.1f, 0.2f), 6, {1, 3, 5}, false},
                          {"every frame", Timer(0.0f, 0.0f), 3, {1, 2, 3}, false},
                          {"interval", Interval(0.3f), 6, {3, 6}, false}};
  for (auto& c : cases) {
    // All cases share one world whose frame count keeps growing, so frames are measured from each
    // case's own start.
    const int start = engine::Time::FrameCount();
    std::vector<int> fired;
    bool completed = false;
    auto sub = c.source.Subscribe([&](const long&) { fired.push_back(engine::Time::FrameCount() - start); }, {},
                                  [&] { completed = true; });
    world.Step(c.frames);
    // The repeating sources never complete by themselves, and their handlers refer to locals that
    // die with this loop pass.
    sub->Dispose();
    EXPECT_EQ(fired, c.firedAtFrames) << c.name;
    EXPECT_EQ(completed, c.completes) << c.name;
  }
  engine::Time::SetTimeScale(0.5f);
  int fired = 0;
  // The returned handle is dropped, yet the timer still fires: discarding it does not end the
  // subscription.
  Timer(0.1f).Subscribe([&](const long&) { ++fired; });
  world.Step(1);
  EXPECT_EQ(fired, 0) << "half speed: 0.05 s of game time";
  world.Step(1);
  EXPECT_EQ(fired, 1);
}

TEST(SourceTest, FrameTimersCountUpdateFramesAndEndWithTheirOwner) {
  TestWorld world;
  engine::Time::SetTimeScale(0.0f);  // frames, not time
  int oneFrame = 0, twoFrames = 0, owned = 0;
  TimerFrame(1).Subscribe([&](const long&) { ++oneFrame; });
  TimerFrame(2).Subscribe([&](const long&) { ++twoFrames; });
  auto* owner = GameObject::Create("owner");
  TimerFrame(1, owner).Subscribe([&](const long&) { ++owned; });
  // The owner is gone before the first frame, so its timer must stay silent although it was due
  // after one frame.
  GameObject::DestroyImmediate(owner);
  world.Step(1);
  EXPECT_EQ(oneFrame, 1);
  EXPECT_EQ(twoFrames, 0);
  // Frames 2 to 4: the two-frame timer fires once at frame 2, and neither timer repeats
  // afterwards.
  world.Step(3);
  EXPECT_EQ(twoFrames, 1);
  EXPECT_EQ(oneFrame, 1);
  EXPECT_EQ(owned, 0);
  engine::Time::SetTimeScale(1.0f);
}

TEST(SourceTest, ObserveEveryValueChangedSamplesOncePerFrameAndEndsWithItsOwner) {
  TestWorld world;
  auto* go = GameObject::Create("watched");
  int value = 1;
  std::vector<int> out;
  bool completed = false;
  ObserveEveryValueChanged<int>(go, [&] { return value; })
      .Subscribe([&](const int& v) { out.push_back(v); }, {}, [&] { completed = true; });
  // The current value is delivered during Subscribe, before any frame has run.
  EXPECT_EQ(out, std::vector<int>{1});
  value = 2;
  value = 3;  // both within one frame: one sample
  world.Step();
  // The value has not changed since the last sample, so this frame adds nothing.
  world.Step();
  EXPECT_EQ(out, (std::vector<int>{1, 3}));
  engine::Object::Destroy(go);
  world.Step(2);
  EXPECT_TRUE(completed);
}

TEST(SourceTest, FromEventAddsAndRemovesTheSameHandler) {
  std::vector<EventHandler<int>> handlers;
  // Removal finds the handler by equality, so the vector only empties if the remove function
  // receives the very handler that the add function got.
  auto stream = FromEvent<int>([&](EventHandler<int> h) { handlers.push_back(h); },
                               [&](EventHandler<int> h) { std::erase(handlers, h); });
  int sum = 0;
  auto sub = stream.Subscribe([&](const int& v) { sum += v; });
  ASSERT_EQ(handlers.size(), 1u);
  (*handlers[0])(4);
  sub->Dispose();
  EXPECT_TRUE(handlers.empty());
  EXPECT_EQ(sum, 4);
}

class Owner : public engine::MonoBehaviour {};

TEST(SourceTest, SubscriptionsBoundToAnObjectEndWithIt) {
  TestWorld world;
  auto* go = GameObject::Create("owner");
  engine::Ref<Owner> component(go->AddComponent<Owner>());  // keeps the memory for the last check
  Subject<int> subject;
  int toObject = 0, toComponent = 0, destroyed = 0;
  // One subscription is bound to the object and one to its component, and destroying the object
  // must end both.
  AddTo(subject.Subscribe([&](const int&) { ++toObject; }), go);
  AddTo(subject.Subscribe([&](const int&) { ++toComponent; }), component.Raw());
  OnDestroyAsObservable(component.Raw()).Subscribe([&](const Unit&) { ++destroyed; });
  subject.OnNext(1);
  engine::Object::Destroy(go);
  world.Step();
  subject.OnNext(2);
  EXPECT_EQ(toObject, 1);
  EXPECT_EQ(toComponent, 1);
  EXPECT_EQ(destroyed, 1);
  // The bound subscriptions have really left the subject, not just stopped counting.
  EXPECT_FALSE(subject.HasObservers());
  OnDestroyAsObservable(component.Raw()).Subscribe([&](const Unit&) { ++destroyed; });  // already destroyed: at once
  EXPECT_EQ(destroyed, 2);
}

class Pooled : public engine::MonoBehaviour {};

// Counts creations, so a test can tell a reused component from a new one.
class PooledPool : public ComponentPool<Pooled> {
 public:
  int made = 0;

 protected:
  // Each instance gets its own GameObject, because the tests expect activation to act on the whole
  // object.
  Pooled* CreateInstance() override {
    ++made;
    return GameObject::Create("pooled")->AddComponent<Pooled>();
  }
};

TEST(ComponentPoolTest, RentActivatesReturnDeactivatesClearDestroys) {
  TestWorld world;
  PooledPool pool;
  Pooled* a = pool.Rent();
  EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
  pool.Return(a);
  EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
  EXPECT_EQ(pool.Rent(), a) << "reused, not made again";
  EXPECT_EQ(pool.made, 1);
  pool.Return(a);
  // Taken while the component is still alive; after Clear and a frame, the Ref to the destroyed
  // object compares equal to null.
  engine::Ref<GameObject> go(a->GetGameObject());
  pool.Clear();
  world.Step();
  EXPECT_EQ(go, nullptr);
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_THROW(pool.Return(nullptr), engine::ArgumentNullException);
}

TEST(ComponentPoolTest, PreloadMakesAFewPerFrame) {
  TestWorld world;
  PooledPool pool;
  // Two instances are made during the call itself, two in the next frame and the last one in the
  // frame after: 2, 4, 5.
  engine::Task<> preload = pool.PreloadAsync(5, 2);
  EXPECT_EQ(pool.Count(), 2);
  world.Step();
  EXPECT_EQ(pool.Count(), 4);
  world.Step();
  EXPECT_EQ(pool.Count(), 5);
  EXPECT_TRUE(preload.IsCompleted());
  EXPECT_FALSE(pool.Rent()->GetGameObject()->IsDestroyed());
  // Renting took a preloaded instance, so the creation count stays at five.
  EXPECT_EQ(pool.made, 5);
}

TEST(ObjectStreamTest, PublishedPhysicsMessagesReachOnlyThatObjectsStream) {
  TestWorld world;
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  std::vector<const engine::Collision*> enters;
  std::vector<engine::Collider*> stays;
  bool completed = false;
  OnCollisionEnterAsObservable(a).Subscribe([&](const engine::Collision* const& c) { enters.push_back(c); }, {},
                                            [&] { completed = true; });
  OnTriggerStayAsObservable(a).Subscribe([&](engine::Collider* const& c) { stays.push_back(c); });
  // Physics hands real objects; the streams only pass the references on.
  const auto& fakeCollision = *reinterpret_cast<const engine::Collision*>(b);
  auto& fakeCollider = *reinterpret_cast<engine::Collider*>(b);
  PublishCollisionEnter(a, fakeCollision);
  // Published to the other object; if streams were shared, the list for the first object would
  // hold two entries.
  PublishCollisionEnter(b, fakeCollision);
  PublishTriggerStay(a, fakeCollider);
  EXPECT_EQ(enters.size(), 1u);
  EXPECT_EQ(stays.size(), 1u);
  engine::Object::Destroy(a);
  world.Step();
  EXPECT_TRUE(completed);
  int updates = 0;
  UpdateAsObservable(b).Subscribe([&](const Unit&) { ++updates; });
  world.Step(2);
  EXPECT_EQ(updates, 2);
}

}  // namespace
