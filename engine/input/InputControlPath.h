#pragma once
// Control paths of bindings: "<Layout>/control/child", e.g. "<Keyboard>/space",
// "<Gamepad>/leftStick/x", "<SwitchProControllerHID>/buttonEast". The layout matches a device's
// layout or any of its bases; names compare case-insensitively.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputControl;
class InputDevice;

class InputControlPath {
 public:
  struct Parsed {
    std::string layout;     // without the angle brackets
    std::string localPath;  // "leftStick/x"
  };
  // Splits a path; throws ArgumentException with the path on a malformed one.
  static Parsed Parse(std::string_view path);
  // The control of device that path names, or null when the device does not match.
  static InputControl* Match(std::string_view path, const InputDevice& device);
  // Case-insensitive ASCII comparison of control and layout names.
  static bool NamesEqual(std::string_view a, std::string_view b) noexcept;
};

}  // namespace engine
