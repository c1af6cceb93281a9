/*
 * Keeps collision and trigger subjects in one table keyed by instance ID and hands them out as
 * streams. Asking for a stream creates the object's entry and hooks its destruction token, while
 * publishing only looks entries up. An entry goes when its object is destroyed or the statics are
 * reset. The Update stream has no entry, since each subscription runs its own frame loop.
 */
#include "engine/rx/ObjectStreams.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/rx/Sources.h"
#include "engine/rx/Subject.h"

namespace engine::rx {
namespace {

struct Streams {
  Subject<const Collision*> collisionEnter, collisionStay, collisionExit;
  Subject<Collider*> triggerEnter, triggerStay, triggerExit;
};

// The reset callback captures nothing and calls Table() again when it runs. Unlike the destruction
// callback in Get, it drops entries without calling OnCompleted.
std::unordered_map<int, std::shared_ptr<Streams>>& Table() {
  static std::unordered_map<int, std::shared_ptr<Streams>> table;
  static const bool registered = [] {
    RegisterStaticReset([] { Table().clear(); });
    return true;
  }();
  (void)registered;
  return table;
}

// Shared: a receiver may destroy the object (and so drop its streams) during the publish.
std::shared_ptr<Streams> Find(GameObject* go) {
  if (!go) return nullptr;
  auto it = Table().find(go->GetInstanceID());
  return it == Table().end() ? nullptr : it->second;
}

// Null throws here, whereas Find returns null for it. A destroyed object without an entry gets a
// fresh, completed set that is not stored.
std::shared_ptr<Streams> Get(GameObject* go) {
  if (!go) throw ArgumentNullException("go");
  auto& table = Table();
  const int id = go->GetInstanceID();
  auto it = table.find(id);
  if (it != table.end()) return it->second;
  auto streams = std::make_shared<Streams>();
  if (go->IsDestroyed()) {
    streams->collisionEnter.OnCompleted();  // a destroyed object's streams are over before they start
    streams->collisionStay.OnCompleted();
    streams->collisionExit.OnCompleted();
    streams->triggerEnter.OnCompleted();
    streams->triggerStay.OnCompleted();
    streams->triggerExit.OnCompleted();
    return streams;
  }
  table.emplace(id, streams);
  // Captures only the ID, so the callback itself keeps neither the object nor its streams alive.
  go->GetCancellationTokenOnDestroy().Register([id] {
    auto& t = Table();
    auto found = t.find(id);
    // A static reset may have emptied the table since registration.
    if (found == t.end()) return;
    // The local pointer keeps the streams alive past the erase, which comes first so that
    // completion handlers find this entry gone.
    auto s = found->second;
    t.erase(found);
    s->collisionEnter.OnCompleted();
    s->collisionStay.OnCompleted();
    s->collisionExit.OnCompleted();
    s->triggerEnter.OnCompleted();
    s->triggerStay.OnCompleted();
    s->triggerExit.OnCompleted();
  });
  return streams;
}

}  // namespace

// Get runs when this is called, not at subscription, so a null object throws here.
Observable<const Collision*> OnCollisionEnterAsObservable(GameObject* go) { return Get(go)->collisionEnter.AsObservable(); }
Observable<const Collision*> OnCollisionStayAsObservable(GameObject* go) { return Get(go)->collisionStay.AsObservable(); }
Observable<const Collision*> OnCollisionExitAsObservable(GameObject* go) { return Get(go)->collisionExit.AsObservable(); }
Observable<Collider*> OnTriggerEnterAsObservable(GameObject* go) { return Get(go)->triggerEnter.AsObservable(); }
Observable<Collider*> OnTriggerStayAsObservable(GameObject* go) { return Get(go)->triggerStay.AsObservable(); }
Observable<Collider*> OnTriggerExitAsObservable(GameObject* go) { return Get(go)->triggerExit.AsObservable(); }

Observable<Unit> UpdateAsObservable(GameObject* go) {
  if (!go) throw ArgumentNullException("go");
  Ref<GameObject> ref(go);
  return Observable<Unit>([ref](ObserverPtr<Unit> observer) {
    auto sink = std::make_shared<Sink<Unit>>(std::move(observer));
    auto stop = std::make_shared<CancellationTokenSource>();
    // The object may have been destroyed between making the stream and subscribing to it.
    if (!ref) {
      sink->OnCompleted();
      return EmptyDisposable();
    }
    RunEveryFrame(
        [ref, sink] {
          if (!ref) {
            sink->OnCompleted();
            return false;
          }
          // An inactive object skips the value but keeps the loop, so values resume once it is
          // active again.
          if (ref->ActiveInHierarchy()) sink->OnNext(Unit{});
          // Ends the loop in the same tick when the observer disposed the subscription inside
          // OnNext.
          return !sink->IsStopped();
        },
        stop->Token());
    return MakeDisposable([sink, stop] {
      sink->Stop();
      stop->Cancel();
    });
  });
}

void PublishCollisionEnter(GameObject* go, const Collision& c) {
  if (auto s = Find(go)) s->collisionEnter.OnNext(&c);
}
void PublishCollisionStay(GameObject* go, const Collision& c) {
  if (auto s = Find(go)) s->collisionStay.OnNext(&c);
}
void PublishCollisionExit(GameObject* go, const Collision& c) {
  if (auto s = Find(go)) s->collisionExit.OnNext(&c);
}
void PublishTriggerEnter(GameObject* go, Collider& other) {
  if (auto s = Find(go)) s->triggerEnter.OnNext(&other);
}
void PublishTriggerStay(GameObject* go, Collider& other) {
  if (auto s = Find(go)) s->triggerStay.OnNext(&other);
}
void PublishTriggerExit(GameObject* go, Collider& other) {
  if (auto s = Find(go)) s->triggerExit.OnNext(&other);
}

}  // namespace engine::rx
