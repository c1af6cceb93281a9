#pragma once
// ViewCommand: the one command record with which screens drive their menus (show, close, reset,
// select an entry, change the current entry's value, submit an entry). Header-only: the menu list
// controller that carries commands out includes it without linking the framework.

#include <cstdint>

namespace game {

enum class ViewCommandKind : int32_t { Show = 0, Close = 1, Reset = 2, Select = 3, ChangeValue = 4, Submit = 5 };

struct ViewCommand {
  int32_t Index = 0;  // entry of Select and Submit; 0 otherwise
  int32_t Kind = 0;   // a ViewCommandKind value
  int32_t X = 0;      // first value of ChangeValue
  int32_t Y = 0;      // second value of ChangeValue

  constexpr ViewCommand() = default;
  // Arguments in (kind, index, x, y) order, while the fields are Index, Kind, X, Y.
  constexpr ViewCommand(int32_t kind, int32_t index, int32_t x, int32_t y) : Index(index), Kind(kind), X(x), Y(y) {}

  static constexpr ViewCommand Show() { return {int32_t(ViewCommandKind::Show), 0, 0, 0}; }
  static constexpr ViewCommand Close() { return {int32_t(ViewCommandKind::Close), 0, 0, 0}; }
  static constexpr ViewCommand Reset() { return {int32_t(ViewCommandKind::Reset), 0, 0, 0}; }
  static constexpr ViewCommand Select(int32_t index) { return {int32_t(ViewCommandKind::Select), index, 0, 0}; }
  static constexpr ViewCommand ChangeValue(int32_t x, int32_t y) { return {int32_t(ViewCommandKind::ChangeValue), 0, x, y}; }
  static constexpr ViewCommand Submit(int32_t index) { return {int32_t(ViewCommandKind::Submit), index, 0, 0}; }

  friend constexpr bool operator==(const ViewCommand&, const ViewCommand&) = default;
};

}  // namespace game
