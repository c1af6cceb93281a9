#pragma once
// ObservableValue<TSelf, TValue>: one value whose setter announces every write. Writing runs the
// before-change hook, stores the value and runs the after-change hook, which by default publishes
// the object itself on MessageChannel<TSelf>: subscribers of the observable's type hear of every
// object of that type and read its Value. No comparison is made: writing the same value publishes again.

#include <utility>

#include "game/framework/MessageChannel.h"

namespace game {

template <class TSelf, class TValue>
class ObservableValue {
 public:
  ObservableValue() = default;
  virtual ~ObservableValue() = default;

  // The current value.
  const TValue& Value() const noexcept { return m_value; }
  // OnValueChanging(value), store, OnValueChanged(value).
  // The after-change hook is handed this write's own value, not the field: a subscriber that
  // writes again changes the field, never what an outer hook was handed.
  void SetValue(TValue value) {
    OnValueChanging(value);
    m_value = value;
    OnValueChanged(value);
  }

 protected:
  // The value, for subclasses.
  const TValue& GetRaw() const noexcept { return m_value; }
  // Stores the value without running either hook.
  void SetRaw(TValue value) { m_value = std::move(value); }

  // Before the value is stored; does nothing by default.
  virtual void OnValueChanging(const TValue& value) { (void)value; }
  // After the value is stored; publishes this object as a TSelf (InvalidCastException when it is not one).
  virtual void OnValueChanged(const TValue& value) {
    (void)value;
    MessageChannel<TSelf>::PublishObject(this);
  }

 private:
  TValue m_value{};
};

}  // namespace game
