#pragma once
// Streams made from the frame and from engine objects. Frame-driven sources emit at Update timing
// (before the scripts' Update) and count scaled frame time; disposing a subscription stops it at once.

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"

namespace engine::rx {

// The number of frames since the subscription, from 0, once per frame starting with the next one.
Observable<long> EveryUpdate();
// One value (0) after dueSeconds, then completes. 0 fires on the next frame.
Observable<long> Timer(float dueSeconds);
// 0 after dueSeconds, then 1, 2 ... every periodSeconds; a period of 0 means every frame.
Observable<long> Timer(float dueSeconds, float periodSeconds);
// 0, 1, 2 ... every periodSeconds (Timer(period, period)).
Observable<long> Interval(float periodSeconds);
// One value (0) at the Update of the frame `frames` update frames after the subscription (0 or less:
// the next frame), then completes. With an owner (a game object or component) the subscription ends
// when the owner is destroyed; an owner already destroyed completes at once without a value.
Observable<long> TimerFrame(int frames, Object* owner = nullptr);

// Called by the sources of this file: runs tick once per frame at Update until it returns false or
// the token is cancelled. Needs a running engine.
void RunEveryFrame(std::function<bool()> tick, CancellationToken token);

// The selector's value at subscription, then each change, sampled once per frame. Completes when
// owner is destroyed (an owner that is already destroyed completes at once).
template <class T>
Observable<T> ObserveEveryValueChanged(Object* owner, std::function<T()> selector) {
  Ref<Object> ref(owner);
  return Observable<T>([ref, selector](ObserverPtr<T> observer) -> DisposablePtr {
    auto sink = std::make_shared<Sink<T>>(std::move(observer));
    if (!ref) {
      sink->OnCompleted();
      return EmptyDisposable();
    }
    auto stop = std::make_shared<CancellationTokenSource>();
    auto last = std::make_shared<T>(selector());
    sink->OnNext(*last);
    RunEveryFrame(
        [ref, selector, sink, last] {
          if (!ref) {
            sink->OnCompleted();
            return false;
          }
          T now = selector();
          if (!(now == *last)) {
            *last = now;
            sink->OnNext(now);
          }
          return true;
        },
        stop->Token());
    return MakeDisposable([stop, sink] {
      sink->Stop();
      stop->Cancel();
    });
  });
}

// A handler registered with an event; its address identifies it for removal.
template <class T>
using EventHandler = std::shared_ptr<std::function<void(const T&)>>;

// A stream of an event: subscribing calls addHandler with a new handler, disposing calls removeHandler
// with the same one.
template <class T>
Observable<T> FromEvent(std::function<void(EventHandler<T>)> addHandler, std::function<void(EventHandler<T>)> removeHandler) {
  return Observable<T>([addHandler, removeHandler](ObserverPtr<T> observer) {
    auto sink = std::make_shared<Sink<T>>(std::move(observer));
    auto handler = std::make_shared<std::function<void(const T&)>>([sink](const T& v) { sink->OnNext(v); });
    addHandler(handler);
    return MakeDisposable([sink, handler, removeHandler] {
      sink->Stop();
      removeHandler(handler);
    });
  });
}

// One Unit when owner is destroyed, then completion (at once when it already is).
Observable<Unit> OnDestroyAsObservable(Object* owner);

}  // namespace engine::rx
