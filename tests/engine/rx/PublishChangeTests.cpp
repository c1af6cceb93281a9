// A subscriber that ends, disposes or adds to the stream it is being published on, with more
// subscribers behind it: the publish finishes on what is left.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/rx/Rx.h"
#include "engine/testing/TestWorld.h"

using namespace engine::rx;
using engine::testing::TestWorld;

namespace {

using Log = std::vector<std::string>;

// Three subscribers a, b, c; `a` ends the subject (completion or error) on the first value, once
// or twice.
TEST(PublishChangeTest, SubjectEndedByASubscriberDuringAPublish) {
  const std::vector<std::pair<const char*, std::function<void(Subject<int>&)>>> ends = {
      {"completed", [](Subject<int>& s) { s.OnCompleted(); }},
      {"failed", [](Subject<int>& s) { s.OnError(std::make_exception_ptr(std::runtime_error("x"))); }},
  };
  for (const auto& [name, end] : ends) {
    // Ending twice from inside the callback must act like ending once; the second call finds the
    // subject already over.
    for (int times : {1, 2}) {
      SCOPED_TRACE(std::string(name) + " x" + std::to_string(times));
      Subject<int> subject;
      Log log;
      std::vector<DisposablePtr> subs;
      for (const char* who : {"a", "b", "c"}) {
        const std::string w = who;
        subs.push_back(subject.Subscribe(
            [&, w](const int& v) {
              log.push_back(w + std::to_string(v));
              // Only a acts, and only on the first value, with b and c still waiting for it.
              if (w == "a" && v == 1) {
                for (int i = 0; i < times; ++i) end(subject);
              }
            },
            [&log, w](std::exception_ptr) { log.push_back(w + ".end"); }, [&log, w] { log.push_back(w + ".end"); }));
      }
      subject.OnNext(1);
      subject.OnNext(2);
      // b and c get the end but not the value 1, since the subject ended before the publish
      // reached them. The 2 sent afterwards reaches nobody.
      EXPECT_EQ(log, (Log{"a1", "a.end", "b.end", "c.end"}));
    }
  }
}

TEST(PublishChangeTest, PropertyDisposedByASubscriberDuringAPublish) {
  // SetValue and SetValueAndForceNotify are run through the same steps, so both ways of publishing
  // are covered.
  for (bool force : {false, true}) {
    SCOPED_TRACE(force ? "forced" : "on change");
    ReactiveProperty<int> p(0);
    Log log;
    std::vector<DisposablePtr> subs;
    for (const char* who : {"a", "b", "c"}) {
      const std::string w = who;
      subs.push_back(p.Subscribe(
          [&, w](const int& v) {
            log.push_back(w + std::to_string(v));
            // Disposing completes the subscribers: the ".end" entries come from the completion
            // callback.
            if (w == "a" && v == 1) p.Dispose();
          },
          {}, [&log, w] { log.push_back(w + ".end"); }));
    }
    if (force) {
      p.SetValueAndForceNotify(1);
    } else {
      p.SetValue(1);
    }
    p.SetValue(2);
    // The zeros are the current value, which each subscriber gets on subscribing. After a1 the
    // property is gone, so b and c see the end in place of 1.
    EXPECT_EQ(log, (Log{"a0", "b0", "c0", "a1", "a.end", "b.end", "c.end"}));
    // A disposed property still stores a new value, it just tells nobody.
    EXPECT_EQ(p.Value(), 2);
  }
}

// Changes of the subscriber list itself during a publish, with subscribers behind the one acting.
TEST(PublishChangeTest, SubscribersDisposedOrAddedDuringAPublish) {
  struct ListCase {
    const char* name;
    int act;  // 0 disposes itself, 1 disposes every subscription, 2 subscribes two more, 3 drops the subject
    Log expected;
  };
  // In each case a acts on the value 1 while b and c are still to come, and then 2 is published if
  // the subject is still there. A subscriber disposed before its turn misses the value, and one
  // added during the publish starts with the next.
  const std::vector<ListCase> cases = {
      {"dispose self", 0, {"a1", "b1", "c1", "b2", "c2"}},
      {"dispose all", 1, {"a1", "b2"}},
      {"subscribe more", 2, {"a1", "b1", "c1", "a2", "b2", "c2", "d2", "e2"}},
      {"drop the subject", 3, {"a1", "b1", "c1"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto subject = std::make_unique<Subject<int>>();
    // The subject may be dropped by a itself, so the publish goes through a plain pointer. It must
    // not be used after that, which the check before the second OnNext sees to.
    Subject<int>* raw = subject.get();
    Log log;
    std::vector<DisposablePtr> subs;
    // Makes a act once. Without it the "subscribe more" case would add d and e again on the value
    // 2.
    bool acted = false;
    auto add = [&](const std::string& w) {
      // w is copied because the string passed to add is gone when the value arrives; the rest
      // lives in the loop body and can be held by reference.
      subs.push_back(raw->Subscribe([&, w](const int& v) {
        log.push_back(w + std::to_string(v));
        if (w != "a" || acted) return;
        acted = true;
        switch (c.act) {
          case 0: subs[0]->Dispose(); break;
          case 1:
            for (auto& s : subs) s->Dispose();
            // This new subscriber also logs as "b". The b2 expected is its entry, as the first b
            // was disposed before its turn and logs nothing.
            subs.push_back(raw->Subscribe([&log](const int& x) { log.push_back("b" + std::to_string(x)); }));
            break;
          case 2:
            for (const char* more : {"d", "e"}) {
              const std::string m = more;
              subs.push_back(raw->Subscribe([&log, m](const int& x) { log.push_back(m + std::to_string(x)); }));
            }
            break;
          // Destroys the subject inside its own OnNext. The publish must still reach b and c
          // without touching the freed object.
          case 3: subject.reset(); break;
        }
      }));
    };
    add("a");
    add("b");
    add("c");
    raw->OnNext(1);
    if (subject) raw->OnNext(2);
    EXPECT_EQ(log, c.expected);
  }
}

TEST(PublishChangeTest, BrokerClearedByAReceiverDuringAPublish) {
  TestWorld world;
  auto& broker = MessageBroker::Default();
  Log log;
  std::vector<DisposablePtr> subs;
  for (const char* who : {"a", "b"}) {
    const std::string w = who;
    subs.push_back(broker.Receive<int>().Subscribe([&, w](const int& v) {
      log.push_back(w + std::to_string(v));
      // Clearing doesn't cut short the publish under way, so b still gets 1, but the 2 that
      // follows finds no receivers.
      if (w == "a") broker.Clear();
    }));
  }
  broker.Publish(1);
  broker.Publish(2);
  EXPECT_EQ(log, (Log{"a1", "b1"}));
}

}  // namespace
