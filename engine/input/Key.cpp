/*
 * Translates between Key values and their control names through one table. KeyName indexes it
 * directly and KeyFromName scans it, so both depend on the table following the order of the Key
 * enum.
 */
#include "engine/input/Key.h"

#include <array>

#include "engine/input/InputControlPath.h"

namespace engine {
namespace {
// The position is the key's numeric value: space sits at 1 and enter at 2. Leaving a name out
// shifts those after it, and a list that is too short still compiles, with its last slots empty.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> KeyNames = {
    "",
    "space", "enter", "tab", "backquote", "quote", "semicolon", "comma", "period", "slash", "backslash",
    "leftBracket", "rightBracket", "minus", "equals",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z",
    "digit1", "digit2", "digit3", "digit4", "digit5", "digit6", "digit7", "digit8", "digit9", "digit0",
    "leftShift", "rightShift", "leftAlt", "rightAlt", "leftCtrl", "rightCtrl", "leftMeta", "rightMeta",
    "contextMenu", "escape", "leftArrow", "rightArrow", "upArrow", "downArrow", "backspace", "pageDown",
    "pageUp", "home", "end", "insert", "delete", "capsLock", "numLock", "printScreen", "scrollLock", "pause",
    "numpadEnter", "numpadDivide", "numpadMultiply", "numpadPlus", "numpadMinus", "numpadPeriod",
    "numpadEquals", "numpad0", "numpad1", "numpad2", "numpad3", "numpad4", "numpad5", "numpad6", "numpad7",
    "numpad8", "numpad9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  // A value past the table gives an empty view.
  return i < KeyNames.size() ? KeyNames[i] : std::string_view{};
}

Key KeyFromName(std::string_view name) {
  // Starts at 1, so slot 0 is never matched.
  for (size_t i = 1; i < KeyNames.size(); ++i) {
    if (InputControlPath::NamesEqual(KeyNames[i], name)) return static_cast<Key>(i);
  }
  return Key::None;
}

}  // namespace engine
