#pragma once
// Subject<T>: a stream published by hand to every current subscriber, in subscription order. A
// subscriber added during a publish receives the next value; one removed during it receives no more.
// OnError / OnCompleted end the subject: current subscribers get the message, later ones get it at
// once. Copies share one subject. Main thread only.

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"

namespace engine::rx {

template <class T>
class Observable;
// The receiving side: any of the three callbacks may be empty.
template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onCompleted;
};

namespace detail {
// The observer of a public Subscribe: passes everything on to observer and ends sub when the stream
// does. An observer without an error handler gets none here either, so an error reaches it as it
// would a bare observer (a stream surfaces it, a subject drops it).
template <class T>
std::shared_ptr<Observer<T>> EndingWith(std::shared_ptr<Observer<T>> observer, const std::shared_ptr<Subscription>& sub) {
  std::weak_ptr<Subscription> weak = sub;
  auto out = std::make_shared<Observer<T>>();
  if (observer->onNext) out->onNext = [observer](const T& v) { observer->onNext(v); };
  if (observer->onError) {
    out->onError = [observer, weak](std::exception_ptr e) {
      if (auto s = weak.lock()) s->End();
      observer->onError(e);
    };
  }
  out->onCompleted = [observer, weak] {
    if (auto s = weak.lock()) s->End();
    if (observer->onCompleted) observer->onCompleted();
  };
  return out;
}
}  // namespace detail

template <class T>
class Subject {
 public:
  Subject() : m_state(std::make_shared<State>()) {}

  // Publishes value to every subscriber.
  void OnNext(const T& value) const {
    // Held for the publish: a subscriber may end the subject, drop it, or change its list.
    const std::shared_ptr<State> keep = m_state;
    State& s = *keep;
    if (s.ended) return;
    Publishing publishing(s);
    const size_t n = s.entries.size();  // newcomers wait for the next value
    // The end of the subject empties the list: the bound is read again after every call. Entries
    // stay alive while a publish runs (removal and the end retire them until it is over).
    for (size_t i = 0; i < n && i < s.entries.size(); ++i) {
      Entry* e = s.entries[i].get();
      if (e->active && e->observer->onNext) e->observer->onNext(value);
    }
  }
  // Ends the subject with an error.
  void OnError(std::exception_ptr error) const { End(std::move(error)); }
  // Ends the subject.
  void OnCompleted() const { End(nullptr); }

  // Subscribes observer; the result (a Subscription) removes it.
  DisposablePtr Subscribe(std::shared_ptr<Observer<T>> observer) const {
    auto subscription = std::make_shared<Subscription>();
    subscription->SetInner(AddEntry(std::move(observer), subscription));
    if (m_state->ended) subscription->End();
    return subscription;
  }
  // Subscribes callbacks (any may be empty).
  DisposablePtr Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                          std::function<void()> onCompleted = {}) const {
    return Subscribe(std::make_shared<Observer<T>>(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)}));
  }
  // The subject as a stream.
  Observable<T> AsObservable() const;
  // True while someone is subscribed.
  bool HasObservers() const noexcept {
    for (auto& e : m_state->entries) {
      if (e->active) return true;
    }
    return false;
  }
  bool IsEnded() const noexcept { return m_state->ended; }

 private:
  // Adds observer; subscription (may be null) is ended with the subject.
  DisposablePtr AddEntry(std::shared_ptr<Observer<T>> observer, const std::shared_ptr<Subscription>& subscription = nullptr) const {
    State& s = *m_state;
    if (s.ended) {
      if (s.error) {
        if (observer->onError) observer->onError(s.error);
      } else if (observer->onCompleted) {
        observer->onCompleted();
      }
      return EmptyDisposable();
    }
    auto entry = std::make_shared<Entry>(Entry{std::move(observer), true, subscription});
    s.entries.push_back(entry);
    std::weak_ptr<State> weak = m_state;
    std::weak_ptr<Entry> weakEntry = entry;
    return MakeDisposable([weak, weakEntry] {
      auto st = weak.lock();
      auto en = weakEntry.lock();
      if (!st || !en || !en->active) return;
      en->active = false;
      st->dirty = true;
      if (st->publishing == 0) st->Compact();
    });
  }

  struct Entry {
    std::shared_ptr<Observer<T>> observer;
    bool active;
    std::weak_ptr<Subscription> subscription;  // its handle, ended with the subject
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    int publishing = 0;
    bool dirty = false;
    bool ended = false;
    std::exception_ptr error;
    std::vector<std::shared_ptr<Entry>> retired;  // ended during a publish: kept until it is over
    void Compact() {
      if (!dirty) return;
      std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->active; });
      dirty = false;
    }
  };

  // Counts a running publish; the list is compacted when the outermost one ends, however it ends.
  struct Publishing {
    explicit Publishing(State& state) : s(state) { ++s.publishing; }
    ~Publishing() {
      if (--s.publishing > 0) return;
      s.retired.clear();
      s.Compact();
    }
    Publishing(const Publishing&) = delete;
    Publishing& operator=(const Publishing&) = delete;
    State& s;
  };

  void End(std::exception_ptr error) const {
    const std::shared_ptr<State> keep = m_state;
    State& s = *keep;
    if (s.ended) return;
    s.ended = true;
    s.error = error;
    auto entries = std::move(s.entries);
    s.entries.clear();
    for (auto& e : entries) {
      if (!e->active) continue;
      e->active = false;
      if (auto subscription = e->subscription.lock()) subscription->End();
      if (error) {
        if (e->observer->onError) e->observer->onError(error);
      } else if (e->observer->onCompleted) {
        e->observer->onCompleted();
      }
    }
    // A publish under way may be calling one of them.
    if (s.publishing > 0) s.retired.insert(s.retired.end(), entries.begin(), entries.end());
  }

  std::shared_ptr<State> m_state;
};

}  // namespace engine::rx

#include "engine/rx/Observable.h"
