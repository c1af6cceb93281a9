#pragma once
// SteamCallResultBase<T>: the base of a converted store call result: the value (a handle, or a
// whole result structure) and whether the call succeeded. Derived results add fields that they fill
// only on success.

#include <utility>

namespace game {

template <class T>
class SteamCallResultBase {
 public:
  SteamCallResultBase(T value, bool success) : Value(std::move(value)), Success(success) {}
  // Value keeps its zero value.
  explicit SteamCallResultBase(bool success) : Value{}, Success(success) {}
  virtual ~SteamCallResultBase() = default;

  T Value;
  bool Success;
};

}  // namespace game
