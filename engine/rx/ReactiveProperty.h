#pragma once
// ReactiveProperty<T>: a value that publishes its changes. A plain set notifies only when the value
// changes; SetValueAndForceNotify always notifies. A subscriber receives the current value first
// (Skip(1) leaves it out). Dispose completes the subscribers and keeps the value. As a reflected
// field it is an object with one member, `value`; a read sets it as a plain set does.

#include <memory>
#include <utility>

#include "engine/core/Reflector.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace engine::rx {

template <class T>
class ReactiveProperty final : public IDisposable {
 public:
  ReactiveProperty() = default;
  explicit ReactiveProperty(T initial) : m_value(std::move(initial)) {}

  const T& Value() const noexcept { return m_value; }
  // Sets the value; notifies when it differs from the current one.
  void SetValue(T value) {
    if (m_value == value) return;
    m_value = std::move(value);
    if (!m_disposed) m_subject.OnNext(m_value);
  }
  // Sets the value and notifies even when it is unchanged.
  void SetValueAndForceNotify(T value) {
    m_value = std::move(value);
    if (!m_disposed) m_subject.OnNext(m_value);
  }

  // Subscribes; onNext receives the current value first.
  DisposablePtr Subscribe(std::shared_ptr<Observer<T>> observer) const {
    if (m_disposed) {
      if (observer->onCompleted) observer->onCompleted();
      return EmptyDisposable();
    }
    if (observer->onNext) observer->onNext(m_value);
    return m_subject.Subscribe(std::move(observer));
  }
  DisposablePtr Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                          std::function<void()> onCompleted = {}) const {
    return Subscribe(std::make_shared<Observer<T>>(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)}));
  }
  // The property as a stream (current value first). The property must outlive its subscriptions' start.
  Observable<T> AsObservable() const {
    const ReactiveProperty* self = this;
    return Observable<T>([self](ObserverPtr<T> o) { return self->Subscribe(std::move(o)); });
  }
  // Operators on the stream of the property.
  Observable<T> Skip(int count) const { return AsObservable().Skip(count); }
  Observable<T> Where(std::function<bool(const T&)> predicate) const { return AsObservable().Where(std::move(predicate)); }
  template <class F>
  auto Select(F selector) const {
    return AsObservable().Select(std::move(selector));
  }

  // The one serialised member, `value`. A read goes through SetValue, so subscribers see a change.
  void Reflect(Reflector& r) {
    if (r.Purpose() == ReflectPurpose::Load) {
      T read = m_value;
      r.Field("value", read);
      SetValue(std::move(read));
    } else {
      r.Field("value", m_value);
    }
  }

  // Completes every subscriber; the value stays readable.
  void Dispose() override {
    if (m_disposed) return;
    m_disposed = true;
    m_subject.OnCompleted();
  }
  bool IsDisposed() const noexcept { return m_disposed; }

 private:
  T m_value{};
  Subject<T> m_subject;
  bool m_disposed = false;
};

}  // namespace engine::rx
