// What a subscription or a preload leaves on long-lived tokens and pools once it ends.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/rx/ComponentPool.h"
#include "engine/rx/Rx.h"
#include "engine/testing/TestWorld.h"

using namespace engine::rx;
using engine::GameObject;
using engine::testing::TestWorld;

namespace {

// A subscription tied to a long-lived owner with AddTo lets go of the owner's token when it ends,
// whichever way it ends; its owner's destruction still ends a live one.
TEST(RegistrationLifetimeTest, AddToRegistrationGoesWhenTheSubscriptionEnds) {
  struct Case {
    const char* name;
    std::function<void(Subject<int>&, DisposablePtr&)> end;
  };
  // Disposing ends only the subscription given, while completing or failing the subject ends all
  // three at once.
  const std::vector<Case> cases = {
      {"disposed", [](Subject<int>&, DisposablePtr& sub) { sub->Dispose(); }},
      {"completed", [](Subject<int>& s, DisposablePtr&) { s.OnCompleted(); }},
      {"failed", [](Subject<int>& s, DisposablePtr&) { s.OnError(std::make_exception_ptr(std::runtime_error("x"))); }},
  };
  for (const Case& c : cases) {
    // Through Where there is an operator between subject and subscriber, and the end has to pass
    // through it to release the token as well.
    for (bool viaOperator : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (viaOperator ? ", through Where" : ", on the subject"));
      TestWorld world;
      auto* owner = GameObject::Create("owner");
      const auto token = owner->GetCancellationTokenOnDestroy();
      Subject<int> subject;
      int seen = 0;
      auto onNext = [&](const int&) { ++seen; };
      auto onError = [](std::exception_ptr) {};
      std::vector<DisposablePtr> subs;
      for (int i = 0; i < 3; ++i) {
        subs.push_back(viaOperator ? subject.AsObservable().Where([](const int&) { return true; }).Subscribe(onNext, onError)
                                   : subject.Subscribe(onNext, onError));
        AddTo(subs.back(), owner);
      }
      // One registration for each live subscription; the token outlives them, so any left over
      // would pile up for as long as the owner lives.
      EXPECT_EQ(token.RegistrationCount(), 3);
      // For "completed" and "failed" the first round already ends everything, and the later ones
      // must do no harm.
      for (auto& sub : subs) c.end(subject, sub);
      EXPECT_EQ(token.RegistrationCount(), 0);
      if (std::string(c.name) != "disposed") {
        // A subscription made after the end ends at once and registers nothing.
        AddTo(subject.Subscribe(onNext, onError), owner);
        EXPECT_EQ(token.RegistrationCount(), 0);
      }
    }
  }
}

TEST(RegistrationLifetimeTest, OwnerDestructionStillEndsALiveSubscription) {
  TestWorld world;
  auto* owner = GameObject::Create("owner");
  Subject<int> subject;
  int seen = 0;
  AddTo(subject.AsObservable().Select([](const int& v) { return v * 2; }).Subscribe([&](const int& v) { seen += v; }), owner);
  subject.OnNext(1);
  engine::Object::DestroyImmediate(owner);
  subject.OnNext(2);
  // Only the first value counts: 1 * 2 = 2. Had the 2 come through as well, the sum would be 6.
  EXPECT_EQ(seen, 2);
  // The release has to reach the subject itself, through the Select in between.
  EXPECT_FALSE(subject.HasObservers());
}

class Pooled : public engine::MonoBehaviour {};

// The base pool calls CreateInstance whenever it needs a new object; a bare component is enough,
// as only counts matter here.
class SmallPool : public ComponentPool<Pooled> {
 protected:
  Pooled* CreateInstance() override { return GameObject::Create("pooled")->AddComponent<Pooled>(); }
};

TEST(RegistrationLifetimeTest, PreloadEndsWithItsPoolAndLeavesNothingOnItsToken) {
  for (bool withToken : {false, true}) {
    SCOPED_TRACE(withToken ? "with a token" : "without a token");
    TestWorld world;
    engine::CancellationTokenSource cts;
    auto pool = std::make_unique<SmallPool>();
    engine::Task<> preload = withToken ? pool->PreloadAsync(10, 2, cts.Token()) : pool->PreloadAsync(10, 2);
    // The first batch of two is made inside the call, before any Step, which leaves eight to go
    // when the pool is destroyed.
    EXPECT_EQ(pool->Count(), 2);
    pool.reset();
    world.Step(3);  // a resume into the freed pool is what AddressSanitizer reports
    // The pool's end cancels the preload even when no token was passed and nobody asked for it.
    EXPECT_EQ(preload.Status(), engine::TaskStatus::Canceled);
    // Here the source outlives the pool, so a registration left behind would still be counted.
    EXPECT_EQ(cts.Token().RegistrationCount(), 0);
  }
  TestWorld world;
  engine::CancellationTokenSource cts;
  SmallPool pool;
  // Three objects in batches of two: two at once and the third in the next step, so a single Step
  // completes it. Finishing normally must also clear the token.
  engine::Task<> done = pool.PreloadAsync(3, 2, cts.Token());
  world.Step();
  EXPECT_EQ(done.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(cts.Token().RegistrationCount(), 0);
}

}  // namespace
