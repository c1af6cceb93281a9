#pragma once
// Observable<T>: a stream of values, after the reactive kit the game was designed around. Subscribing
// returns a disposable that ends the subscription (dropping it does not). Observers receive OnNext
// values, then at most one OnError or OnCompleted. Everything runs on the main thread; time-based
// operators count frame time at Update timing, scaled unless they are given FrameClock::Unscaled.
//
// [SECTION] Observer, Unit, Pair
// [SECTION] Observable and its operators: Where, Select, DistinctUntilChanged, Skip, Pairwise,
//           Throttle, Delay, Share, Finally; Merge

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/task/Waits.h"

namespace engine::rx {

// [SECTION] Observer, Unit, Pair

// Which frame clock a time-based operator counts: scaled game time (paused with the time scale) or
// unscaled time (runs on while the game is paused).
enum class FrameClock { Scaled, Unscaled };

// The value of streams that only signal.
struct Unit {
  friend bool operator==(Unit, Unit) noexcept { return true; }
};

// Two neighbouring values of a stream (Pairwise).
template <class T>
struct Pair {
  T Previous;
  T Current;
  friend bool operator==(const Pair&, const Pair&) = default;
};


template <class T>
using ObserverPtr = std::shared_ptr<Observer<T>>;

// Forwards to an observer until the first terminal message or Dispose; later calls are dropped.
template <class T>
class Sink {
 public:
  explicit Sink(ObserverPtr<T> observer) : m_observer(std::move(observer)) {}
  void OnNext(const T& v) const {
    if (m_observer && m_observer->onNext) m_observer->onNext(v);
  }
  void OnError(std::exception_ptr e) {
    if (auto o = std::exchange(m_observer, nullptr)) {
      if (o->onError) o->onError(e);
      else std::rethrow_exception(e);  // an unhandled stream error surfaces, as the kit does
    }
  }
  void OnCompleted() {
    if (auto o = std::exchange(m_observer, nullptr); o && o->onCompleted) o->onCompleted();
  }
  void Stop() noexcept { m_observer = nullptr; }
  bool IsStopped() const noexcept { return !m_observer; }

 private:
  ObserverPtr<T> m_observer;
};

// [SECTION] Observable and its operators

template <class T>
class Observable {
 public:
  using SubscribeFn = std::function<DisposablePtr(ObserverPtr<T>)>;

  Observable() = default;
  explicit Observable(SubscribeFn subscribe) : m_subscribe(std::move(subscribe)) {}

  // Subscribes an observer; the result (a Subscription) ends the subscription.
  DisposablePtr Subscribe(ObserverPtr<T> observer) const {
    if (!m_subscribe) return EmptyDisposable();
    auto subscription = std::make_shared<Subscription>();
    subscription->SetInner(m_subscribe(detail::EndingWith(std::move(observer), subscription)));
    return subscription;
  }
  DisposablePtr Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                          std::function<void()> onCompleted = {}) const {
    return Subscribe(std::make_shared<Observer<T>>(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)}));
  }

  // Values for which predicate holds.
  Observable Where(std::function<bool(const T&)> predicate) const {
    return Lift<T>([predicate](std::shared_ptr<Sink<T>> out) {
      return [predicate, out](const T& v) {
        if (predicate(v)) out->OnNext(v);
      };
    });
  }
  // Each value mapped by selector.
  template <class F>
  auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return Lift<U>([selector](std::shared_ptr<Sink<U>> out) {
      return [selector, out](const T& v) mutable { out->OnNext(selector(v)); };
    });
  }
  // Values that differ from the previous one (the first always passes).
  Observable DistinctUntilChanged() const {
    return Lift<T>([](std::shared_ptr<Sink<T>> out) {
      return [out, last = std::optional<T>()](const T& v) mutable {
        if (last && *last == v) return;
        last = v;
        out->OnNext(v);
      };
    });
  }
  // All but the first count values.
  Observable Skip(int count) const {
    return Lift<T>([count](std::shared_ptr<Sink<T>> out) {
      return [out, left = count](const T& v) mutable {
        if (left > 0) {
          --left;
          return;
        }
        out->OnNext(v);
      };
    });
  }
  // (previous, current) for every value after the first.
  Observable<Pair<T>> Pairwise() const {
    return Lift<Pair<T>>([](std::shared_ptr<Sink<Pair<T>>> out) {
      return [out, last = std::optional<T>()](const T& v) mutable {
        if (last) out->OnNext(Pair<T>{*last, v});
        last = v;
      };
    });
  }
  // Runs action once when the subscription ends: completion, error or Dispose.
  Observable Finally(std::function<void()> action) const {
    Observable source = *this;
    return Observable([source, action](ObserverPtr<T> observer) {
      auto once = std::make_shared<std::function<void()>>(action);
      auto fire = [once] {
        if (auto a = std::exchange(*once, nullptr)) a();
      };
      auto sink = std::make_shared<Sink<T>>(observer);
      auto inner = source.Subscribe(
          [sink](const T& v) { sink->OnNext(v); },
          [sink, fire](std::exception_ptr e) {
            fire();
            sink->OnError(e);
          },
          [sink, fire] {
            fire();
            sink->OnCompleted();
          });
      return MakeDisposable([inner, fire, sink] {
        sink->Stop();
        inner->Dispose();
        fire();
      });
    });
  }
  // The latest value once `seconds` pass without a newer one, counted on `clock`.
  Observable Throttle(float seconds, FrameClock clock = FrameClock::Scaled) const;
  // Every value `seconds` later (scaled time), in order; completion follows the last value.
  Observable Delay(float seconds) const;
  // One upstream subscription shared by all subscribers, made by the first and ended with the last.
  Observable Share() const;

 private:
  // An operator that maps each value through a per-subscription handler; errors and completion pass.
  template <class U, class MakeHandler>
  Observable<U> Lift(MakeHandler make) const {
    Observable source = *this;
    return Observable<U>([source, make](ObserverPtr<U> observer) {
      auto sink = std::make_shared<Sink<U>>(std::move(observer));
      auto inner = source.Subscribe(
          std::function<void(const T&)>(make(sink)), [sink](std::exception_ptr e) { sink->OnError(e); },
          [sink] { sink->OnCompleted(); });
      return MakeDisposable([sink, inner] {
        sink->Stop();
        inner->Dispose();
      });
    });
  }

  SubscribeFn m_subscribe;
};

// The values of every source as they come; completes when all have.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
  return Observable<T>([sources](ObserverPtr<T> observer) {
    auto sink = std::make_shared<Sink<T>>(std::move(observer));
    auto left = std::make_shared<size_t>(sources.size());
    auto all = std::make_shared<CompositeDisposable>();
    if (sources.empty()) sink->OnCompleted();
    for (const auto& s : sources) {
      all->Add(s.Subscribe([sink](const T& v) { sink->OnNext(v); }, [sink](std::exception_ptr e) { sink->OnError(e); },
                           [sink, left] {
                             if (--*left == 0) sink->OnCompleted();
                           }));
    }
    return MakeDisposable([sink, all] {
      sink->Stop();
      all->Dispose();
    });
  });
}
template <class T, class... More>
Observable<T> Merge(Observable<T> first, More... more) {
  return Merge(std::vector<Observable<T>>{std::move(first), std::move(more)...});
}


namespace detail {
// Runs fn after `seconds` of time on `clock` unless token is cancelled first.
void RunAfter(float seconds, CancellationToken token, std::function<void()> fn, FrameClock clock = FrameClock::Scaled);
}  // namespace detail

template <class T>
Observable<T> Observable<T>::Throttle(float seconds, FrameClock clock) const {
  Observable source = *this;
  return Observable([source, seconds, clock](ObserverPtr<T> observer) {
    struct State {
      std::optional<T> latest;
      CancellationTokenSource timer;
    };
    auto sink = std::make_shared<Sink<T>>(std::move(observer));
    auto state = std::make_shared<State>();
    auto inner = source.Subscribe(
        [sink, state, seconds, clock](const T& v) {
          state->latest = v;
          state->timer.Cancel();
          state->timer = CancellationTokenSource();
          detail::RunAfter(
              seconds, state->timer.Token(),
              [sink, state] {
                if (auto v2 = std::exchange(state->latest, std::nullopt)) sink->OnNext(*v2);
              },
              clock);
        },
        [sink, state](std::exception_ptr e) {
          state->timer.Cancel();
          sink->OnError(e);
        },
        [sink, state] {
          state->timer.Cancel();
          if (auto v = std::exchange(state->latest, std::nullopt)) sink->OnNext(*v);
          sink->OnCompleted();
        });
    return MakeDisposable([sink, state, inner] {
      sink->Stop();
      state->timer.Cancel();
      inner->Dispose();
    });
  });
}

template <class T>
Observable<T> Observable<T>::Delay(float seconds) const {
  Observable source = *this;
  return Observable([source, seconds](ObserverPtr<T> observer) {
    auto sink = std::make_shared<Sink<T>>(std::move(observer));
    auto stop = std::make_shared<CancellationTokenSource>();
    auto inner = source.Subscribe(
        [sink, stop, seconds](const T& v) { detail::RunAfter(seconds, stop->Token(), [sink, v] { sink->OnNext(v); }); },
        [sink](std::exception_ptr e) { sink->OnError(e); },
        [sink, stop, seconds] { detail::RunAfter(seconds, stop->Token(), [sink] { sink->OnCompleted(); }); });
    return MakeDisposable([sink, stop, inner] {
      sink->Stop();
      stop->Cancel();
      inner->Dispose();
    });
  });
}

template <class T>
Observable<T> Observable<T>::Share() const {
  struct Shared {
    Observable source;
    Subject<T> subject;
    DisposablePtr connection;
    int subscribers = 0;
  };
  auto shared = std::make_shared<Shared>(Shared{*this, Subject<T>(), nullptr, 0});
  return Observable([shared](ObserverPtr<T> observer) {
    auto inner = shared->subject.Subscribe(std::move(observer));
    if (++shared->subscribers == 1) {
      Subject<T> subject = shared->subject;
      shared->connection = shared->source.Subscribe([subject](const T& v) { subject.OnNext(v); },
                                                    [subject](std::exception_ptr e) { subject.OnError(e); },
                                                    [subject] { subject.OnCompleted(); });
    }
    std::weak_ptr<Shared> weak = shared;
    return MakeDisposable([weak, inner] {
      inner->Dispose();
      auto s = weak.lock();
      if (s && --s->subscribers == 0 && s->connection) std::exchange(s->connection, nullptr)->Dispose();
    });
  });
}

// Subject's stream, defined here where Observable is complete.
template <class T>
Observable<T> Subject<T>::AsObservable() const {
  Subject self = *this;
  return Observable<T>([self](ObserverPtr<T> o) { return self.AddEntry(std::move(o)); });
}

}  // namespace engine::rx
