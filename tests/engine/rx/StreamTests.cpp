// Subjects, reactive properties and the operators, fed by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "engine/testing/TestWorld.h"

using namespace engine::rx;
using engine::testing::TestWorld;

namespace {

// Feeds subjects, reactive properties, operators and the message broker by hand and compares the
// recorded output with the expected sequence. Values pushed with OnNext travel through the
// operator chain to a handler that appends them to a captured list, while a flag records
// completion. Most checks concern the edges: changes made during a publish, behaviour after the
// end, and whether disposing the outer subscription also releases the source. Only operators that
// depend on time need a TestWorld, which has to be stepped before they emit; the others deliver
// within the OnNext call.
TEST(SubjectTest, PublishesInOrderAndHandlesChangesDuringAPublish) {
  Subject<int> subject;
  std::vector<std::string> seen;
  // Both handles are declared before the first Subscribe because the first handler disposes one
  // and assigns the other while it runs.
  DisposablePtr second;
  DisposablePtr late;
  subject.Subscribe([&](const int& v) {
    seen.push_back("a" + std::to_string(v));
    if (v == 1) {
      second->Dispose();  // removed during the publish: gets nothing more
      late = subject.Subscribe([&](const int& w) { seen.push_back("c" + std::to_string(w)); });
    }
  });
  second = subject.Subscribe([&](const int& v) { seen.push_back("b" + std::to_string(v)); });
  // Publishing 1 gives only a1: b is disposed before its turn, and c joined too late for the
  // running publish. Publishing 2 then reaches a and c.
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "c2"}));

  bool completed = false;
  subject.OnCompleted();
  subject.OnNext(3);
  subject.Subscribe([](const int&) {}, {}, [&] { completed = true; });  // after the end: completes at once
  EXPECT_TRUE(completed);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(SubjectTest, AHandlerThatEndsTheSubjectStopsThePublishSafely) {
  // The running handler's own state must survive the end (its observer is held while it runs).
  ReactiveProperty<int> counter(0);
  std::vector<std::string> seen;
  // After the reset below, the handler's captured copy is the only owner of this string, so
  // reading it after Dispose proves that the handler's state is still alive.
  auto tag = std::make_shared<std::string>("first");
  counter.Subscribe([&, tag](const int& v) {
    // Subscribing delivers the current value 0 at once, and the property must not be disposed at
    // that point.
    if (v == 0) return;
    // Ending the property completes the second subscriber right here, which is why its completion
    // is recorded before first1 and why it never sees the value 1.
    counter.Dispose();
    seen.push_back(*tag + std::to_string(v));
  });
  counter.Subscribe([&](const int& v) { seen.push_back("second" + std::to_string(v)); }, {},
                    [&] { seen.push_back("second completed"); });
  tag.reset();
  counter.SetValue(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"second0", "second completed", "first1"}));
  EXPECT_EQ(counter.Value(), 1);
}

TEST(ReactivePropertyTest, NotifiesChangesAndHandsTheCurrentValueFirst) {
  ReactiveProperty<int> hp(10);
  std::vector<int> all, skipped;
  bool completed = false;
  hp.Subscribe([&](const int& v) { all.push_back(v); }, {}, [&] { completed = true; });
  // Skip(1) drops the value handed over on subscribing, leaving only later notifications.
  hp.Skip(1).Subscribe([&](const int& v) { skipped.push_back(v); });
  hp.SetValue(10);                // unchanged: nothing
  hp.SetValue(7);                 // changed
  hp.SetValueAndForceNotify(7);   // unchanged but forced
  EXPECT_EQ(all, (std::vector<int>{10, 7, 7}));
  EXPECT_EQ(skipped, (std::vector<int>{7, 7}));
  hp.Dispose();
  EXPECT_TRUE(completed);
  EXPECT_EQ(hp.Value(), 7);
  // After Dispose the property still stores new values but tells nobody, so the list keeps its
  // three entries.
  hp.SetValue(3);
  EXPECT_EQ(hp.Value(), 3);
  EXPECT_EQ(all.size(), 3u);
}

TEST(OperatorTest, ValueOperatorsOverOneSequence) {
  struct Case {
    const char* name;
    std::function<Observable<int>(Observable<int>)> apply;
    std::vector<int> expected;
  };
  const std::vector<int> input{1, 1, 2, 3, 3, 4};
  // Skip(4) drops 1, 1, 2, 3. Pairwise needs two values before it emits, so six inputs give five
  // pairs, encoded as previous times ten plus current: 1,1 becomes 11 and 3,4 becomes 34.
  const std::vector<Case> cases{
      {"Where", [](Observable<int> o) { return o.Where([](const int& v) { return v % 2 == 0; }); }, {2, 4}},
      {"Select", [](Observable<int> o) { return o.Select([](const int& v) { return v * 10; }); }, {10, 10, 20, 30, 30, 40}},
      {"DistinctUntilChanged", [](Observable<int> o) { return o.DistinctUntilChanged(); }, {1, 2, 3, 4}},
      {"Skip", [](Observable<int> o) { return o.Skip(4); }, {3, 4}},
      {"Pairwise", [](Observable<int> o) { return o.Pairwise().Select([](const Pair<int>& p) { return p.Previous * 10 + p.Current; }); },
       {11, 12, 23, 33, 34}},
  };
  for (const auto& c : cases) {
    // Each case needs its own subject, since completion ends it for good.
    Subject<int> subject;
    std::vector<int> out;
    bool completed = false;
    c.apply(subject.AsObservable()).Subscribe([&](const int& v) { out.push_back(v); }, {}, [&] { completed = true; });
    for (int v : input) subject.OnNext(v);
    subject.OnCompleted();
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_TRUE(completed) << c.name;
  }
}

TEST(OperatorTest, DisposedSubscriptionReceivesNothingMore) {
  Subject<int> subject;
  int count = 0;
  auto sub = subject.AsObservable().Where([](const int&) { return true; }).Subscribe([&](const int&) { ++count; });
  subject.OnNext(1);
  // Disposing the end of the chain must detach the Where stage from the subject too, which the
  // HasObservers check confirms.
  sub->Dispose();
  subject.OnNext(2);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(subject.HasObservers());
}

TEST(OperatorTest, MergeInterleavesAndCompletesAfterAllSources) {
  Subject<int> a, b;
  std::vector<int> out;
  bool completed = false;
  Merge(a.AsObservable(), b.AsObservable()).Subscribe([&](const int& v) { out.push_back(v); }, {}, [&] { completed = true; });
  a.OnNext(1);
  b.OnNext(2);
  a.OnCompleted();
  // One source has completed, but the merged stream stays open and still passes on the other's
  // values.
  b.OnNext(3);
  EXPECT_FALSE(completed);
  b.OnCompleted();
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(completed);
}

TEST(OperatorTest, FinallyRunsOnceWhenTheSubscriptionEndsAnyWay) {
  for (bool byDispose : {false, true}) {
    Subject<int> subject;
    int finals = 0;
    auto sub = subject.AsObservable().Finally([&] { ++finals; }).Subscribe([](const int&) {});
    if (byDispose) sub->Dispose();
    else subject.OnCompleted();
    // Whichever way the subscription ended, both endings are now tried again; a second run of the
    // callback would raise the count to 2.
    sub->Dispose();
    subject.OnCompleted();
    EXPECT_EQ(finals, 1) << byDispose;
  }
}

TEST(OperatorTest, ShareSubscribesUpstreamOnceAndLeavesWithTheLastSubscriber) {
  Subject<int> subject;
  int upstream = 0;
  // A source built from a subscribe function, so the counter goes up each time something
  // subscribes to it directly.
  Observable<int> counted([&](ObserverPtr<int> o) {
    ++upstream;
    return subject.Subscribe(std::move(o));
  });
  Observable<int> shared = counted.Share();
  std::vector<int> a, b;
  auto sa = shared.Subscribe([&](const int& v) { a.push_back(v); });
  auto sb = shared.Subscribe([&](const int& v) { b.push_back(v); });
  subject.OnNext(5);
  // Two subscribers share one upstream subscription, and both received the 5.
  EXPECT_EQ(upstream, 1);
  EXPECT_EQ(a, std::vector<int>{5});
  EXPECT_EQ(b, std::vector<int>{5});
  sa->Dispose();
  sb->Dispose();
  EXPECT_FALSE(subject.HasObservers());
}

TEST(OperatorTest, ThrottleEmitsTheLatestAfterQuietTime) {
  TestWorld world;
  Subject<int> subject;
  std::vector<int> out;
  subject.AsObservable().Throttle(0.1f).Subscribe([&](const int& v) { out.push_back(v); });
  subject.OnNext(1);
  world.StepSeconds(0.05f);
  // The first value would have been due at 0.10 s. Replacing it at 0.05 s moves the emission to
  // about 0.15 s, so nothing has come out at 0.13 s, and only the 2 at 0.18 s.
  subject.OnNext(2);  // restarts the quiet time
  world.StepSeconds(0.08f);
  EXPECT_TRUE(out.empty());
  world.StepSeconds(0.05f);
  EXPECT_EQ(out, std::vector<int>{2});
}

TEST(OperatorTest, ThrottleOnTheUnscaledClockRunsWhilePaused) {
  TestWorld world;
  engine::Time::SetTimeScale(0.0f);
  Subject<int> subject;
  std::vector<int> scaled, unscaled;
  auto a = subject.AsObservable().Throttle(0.1f).Subscribe([&](const int& v) { scaled.push_back(v); });
  auto b = subject.AsObservable().Throttle(0.1f, FrameClock::Unscaled).Subscribe([&](const int& v) { unscaled.push_back(v); });
  subject.OnNext(7);
  // 0.12 s passes on the unscaled clock, more than the 0.1 s of quiet needed, while the scaled
  // clock does not move.
  world.StepSeconds(0.12f);
  EXPECT_TRUE(scaled.empty()) << "scaled time stands still at time scale 0";
  EXPECT_EQ(unscaled, std::vector<int>{7});
  a->Dispose();
  b->Dispose();
}

TEST(OperatorTest, DelayShiftsEveryValueInOrder) {
  TestWorld world;
  Subject<int> subject;
  std::vector<int> out;
  bool completed = false;
  subject.AsObservable().Delay(0.1f).Subscribe([&](const int& v) { out.push_back(v); }, {}, [&] { completed = true; });
  subject.OnNext(1);
  subject.OnNext(2);
  // Completing straight after the values must not discard those still waiting; both come out
  // before the 0.13 s check.
  subject.OnCompleted();
  world.StepSeconds(0.08f);
  EXPECT_TRUE(out.empty());
  world.StepSeconds(0.05f);
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  EXPECT_TRUE(completed);
}

TEST(MessageBrokerTest, DeliversByTypeAndStartsEmptyEachPlay) {
  struct Scored {
    int points;
  };
  std::vector<int> got;
  {
    TestWorld world;
    MessageBroker::Default().Receive<Scored>().Subscribe([&](const Scored& s) { got.push_back(s.points); });
    MessageBroker::Default().Publish(Scored{5});
    // A published value reaches only receivers of its own type, so the string never gets to the
    // Scored handler.
    MessageBroker::Default().Publish(std::string("other type"));
  }
  // The first world ended with its scope. Its subscription was never disposed by hand, yet it must
  // not receive the 6 published in this new play.
  TestWorld next;
  MessageBroker::Default().Publish(Scored{6});
  EXPECT_EQ(got, std::vector<int>{5});
}

TEST(DisposableTest, CompositeDisposesAllAndLateAdditionsAtOnce) {
  CompositeDisposable composite;
  int disposed = 0;
  composite.Add(MakeDisposable([&] { ++disposed; }));
  composite.Add(MakeDisposable([&] { ++disposed; }));
  composite.Dispose();
  // Disposing again does nothing; otherwise the count would be 4.
  composite.Dispose();
  EXPECT_EQ(disposed, 2);
  composite.Add(MakeDisposable([&] { ++disposed; }));
  EXPECT_EQ(disposed, 3);
}

}  // namespace
