#pragma once
// The small interfaces through which screens reach a view besides IMenuView and IAnimatedView, and
// the optional value that views read.
//   IValueView<T>: the view is handed one value of type T (a view may take several types).
//   IScrollableView: the view is scrolled by a two-component input (panels use its y).

#include "engine/core/Vector2.h"

namespace game {

template <class T>
class IValueView {
 public:
  virtual ~IValueView() = default;
  virtual void SetValue(const T& value) = 0;
};

class IScrollableView {
 public:
  virtual ~IScrollableView() = default;
  virtual void Scroll(const engine::Vector2& input) = 0;
};

// A value and whether it is there.
template <class T>
struct OptionalValue {
  T Value{};
  bool HasValue = false;

  OptionalValue() = default;
  OptionalValue(T value) : Value(value), HasValue(true) {}  // NOLINT: a value converts implicitly
};

}  // namespace game
