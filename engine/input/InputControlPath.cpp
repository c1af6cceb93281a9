/*
 * Splits binding paths into a layout and a local path, and resolves them against a device. A
 * malformed path throws even when the device would not match, because Match parses before it
 * checks the layout.
 */
#include "engine/input/InputControlPath.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/input/InputDevice.h"

namespace engine {

bool InputControlPath::NamesEqual(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    // Folds only A to Z; other bytes must match exactly, whatever the locale.
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

InputControlPath::Parsed InputControlPath::Parse(std::string_view path) {
  const size_t close = path.find('>');
  // In "<Gamepad>/leftStick/x" the bracket closes at 8, so the layout is characters 1 to 7 and the
  // local path starts at 10. A close below 2 means an empty layout.
  if (path.size() < 4 || path[0] != '<' || close == std::string_view::npos || close < 2 ||
      close + 2 > path.size() || path[close + 1] != '/') {
    throw ArgumentException(fmt::format("Invalid control path '{}': expected '<Layout>/control'", path));
  }
  Parsed parsed{std::string(path.substr(1, close - 1)), std::string(path.substr(close + 2))};
  if (parsed.localPath.empty() || parsed.localPath.back() == '/') {
    throw ArgumentException(fmt::format("Invalid control path '{}': no control named", path));
  }
  return parsed;
}

InputControl* InputControlPath::Match(std::string_view path, const InputDevice& device) {
  const Parsed parsed = Parse(path);
  if (!device.IsOfLayout(parsed.layout)) return nullptr;
  return device.TryGetControl(parsed.localPath);
}

}  // namespace engine
