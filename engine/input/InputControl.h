#pragma once
// InputControl: one control of a device (a key, a button, a trigger, a stick axis, a stick or a
// mouse position). Float-valued controls keep one value in the device's state; 2-D controls
// (sticks, the d-pad, mouse position, delta and scroll) are made of their float children.
// A control also remembers when it was last pressed and released (crossing the button press
// point), which composites and the legacy Input API read.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

class InputDevice;

enum class InputControlType : uint8_t {
  Button,   // 0 or 1 (analog buttons in between)
  Key,      // a keyboard key, 0 or 1
  Axis,     // a float: a stick axis in -1..1, a trigger in 0..1, a mouse coordinate
  Vector2,  // made of x/y (stick, position) or up/down/left/right (d-pad) children
};

// How a 2-D control combines its children.
enum class Vector2Source : uint8_t { XY, Directions };

class InputControl {
 public:
  const std::string& Name() const noexcept { return m_name; }
  // The path inside the device: "leftStick/x", "buttonSouth", "space".
  const std::string& LocalPath() const noexcept { return m_localPath; }
  // The full path: "/<device name>/leftStick/x".
  std::string Path() const;
  InputDevice& Device() const noexcept { return *m_device; }
  InputControl* Parent() const noexcept { return m_parent; }
  const std::vector<InputControl*>& Children() const noexcept { return m_children; }
  InputControlType Type() const noexcept { return m_type; }

  // Derived from other controls (stick direction buttons).
  bool IsSynthetic() const noexcept { return m_synthetic; }
  // Changes without user action (sensors); left out of changed-control lists unless asked for.
  bool IsNoisy() const noexcept { return m_noisy; }
  bool IsLeaf() const noexcept { return m_children.empty(); }
  // Buttons, keys and axes; false for 2-D controls.
  bool IsFloatValued() const noexcept { return m_type != InputControlType::Vector2; }
  // Buttons and keys (read as pressed or not).
  bool IsButton() const noexcept { return m_type == InputControlType::Button || m_type == InputControlType::Key; }

  // The current value of a float-valued control (0 for a 2-D one).
  float ReadValue() const;
  // The current value of a 2-D control; a float control gives (value, 0).
  Vector2 ReadVector2() const;
  // The value this control would have in a full device state (see InputDevice::StateAfter).
  float ReadValueFromState(std::span<const float> state) const;
  Vector2 ReadVector2FromState(std::span<const float> state) const;
  // The value the control has when nobody touches it.
  float DefaultValue() const noexcept { return m_defaultValue; }
  // Magnitude of the current value: |value| or the vector's length.
  float Magnitude() const;

  // At or above the button press point (InputSettings::DefaultButtonPressPoint).
  bool IsPressed() const;
  // Pressed, or released, in the current input update.
  bool WasPressedThisFrame() const;
  bool WasReleasedThisFrame() const;
  // Time of the last press (event time in seconds); 0 when never pressed.
  double LastPressTime() const noexcept { return m_pressTime; }

  // The index of this control's value in its device's state (-1 for 2-D controls).
  int StateIndex() const noexcept { return m_stateIndex; }

 private:
  friend class InputDevice;

  std::string m_name;
  std::string m_localPath;
  InputDevice* m_device = nullptr;
  InputControl* m_parent = nullptr;
  std::vector<InputControl*> m_children;
  InputControlType m_type = InputControlType::Button;
  Vector2Source m_vectorSource = Vector2Source::XY;
  int m_stateIndex = -1;
  float m_defaultValue = 0.0f;
  bool m_synthetic = false;
  bool m_noisy = false;
  bool m_pressed = false;
  uint64_t m_pressUpdate = 0;
  uint64_t m_releaseUpdate = 0;
  double m_pressTime = 0.0;
};

}  // namespace engine
