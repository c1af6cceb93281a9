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

template <class T>
class Subject {
 public:
  Subject() : m_state(std::make_shared<State>()) {}

  // Publishes value to every subscriber.
  void OnNext(const T& value) const {
    State& s = *m_state;
    if (s.ended) return;
    ++s.publishing;
    const size_t n = s.entries.size();  // newcomers wait for the next value
    // A handler may end the subject (which empties the list): the loop stops there, and the entry
    // being called is held so its handler is not destroyed while it runs.
    for (size_t i = 0; i < n && i < s.entries.size(); ++i) {
      const std::shared_ptr<Entry> e = s.entries[i];
      if (e->active && e->observer->onNext) e->observer->onNext(value);
    }
    if (--s.publishing == 0) s.Compact();
  }
  // Ends the subject with an error.
  void OnError(std::exception_ptr error) const { End(std::move(error)); }
  // Ends the subject.
  void OnCompleted() const { End(nullptr); }

  // Subscribes observer; the result removes it.
  DisposablePtr Subscribe(std::shared_ptr<Observer<T>> observer) const {
    State& s = *m_state;
    if (s.ended) {
      if (s.error) {
        if (observer->onError) observer->onError(s.error);
      } else if (observer->onCompleted) {
        observer->onCompleted();
      }
      return EmptyDisposable();
    }
    auto entry = std::make_shared<Entry>(Entry{std::move(observer), true});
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
  struct Entry {
    std::shared_ptr<Observer<T>> observer;
    bool active;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    int publishing = 0;
    bool dirty = false;
    bool ended = false;
    std::exception_ptr error;
    void Compact() {
      if (!dirty) return;
      std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->active; });
      dirty = false;
    }
  };

  void End(std::exception_ptr error) const {
    State& s = *m_state;
    if (s.ended) return;
    s.ended = true;
    s.error = error;
    auto entries = std::move(s.entries);
    s.entries.clear();
    for (auto& e : entries) {
      if (!e->active) continue;
      e->active = false;
      if (error) {
        if (e->observer->onError) e->observer->onError(error);
      } else if (e->observer->onCompleted) {
        e->observer->onCompleted();
      }
    }
  }

  std::shared_ptr<State> m_state;
};

}  // namespace engine::rx

#include "engine/rx/Observable.h"
