#pragma once
// InputDevice: a keyboard, a mouse or a gamepad with its controls. Devices are owned by the input
// system (InputSystem::AddDevice); a device's state is a flat array of float values, one per
// float-valued control, changed only by events. Layouts name the device class and its bases
// ("DualSenseGamepadHID", "DualShockGamepad", "Gamepad"), which binding paths match.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputControl.h"
#include "engine/input/InputEvent.h"

namespace engine {

class InputDevice {
 public:
  virtual ~InputDevice();
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  // Unique while the input system runs; 0 before the device is added.
  int DeviceId() const noexcept { return m_deviceId; }
  // Unique name among the added devices: the layout, numbered from the second ("Gamepad1").
  const std::string& Name() const noexcept { return m_name; }
  // The product name, as the platform reports it.
  const std::string& DisplayName() const noexcept { return m_displayName; }
  // The most specific layout.
  const std::string& Layout() const noexcept { return m_layouts.front(); }
  // True when layout is this device's layout or one of its bases (case-insensitive).
  bool IsOfLayout(std::string_view layout) const;
  bool IsAdded() const noexcept { return m_added; }

  // Every control in pre-order (a stick before its x, y, up, down, left, right).
  const std::vector<InputControl*>& AllControls() const noexcept { return m_controlList; }
  // The control at a local path ("leftStick/x"; case-insensitive), or null.
  InputControl* TryGetControl(std::string_view localPath) const;
  // The control at a local path; throws ArgumentException naming the path when there is none.
  InputControl& GetControl(std::string_view localPath) const;

  // The current state values.
  std::span<const float> State() const noexcept { return m_state; }
  // The full state after applying changes (synthetic controls derived), written to out.
  void StateAfter(std::span<const InputStateChange> changes, std::vector<float>& out) const;
  // Time of the last event applied to this device.
  double LastUpdateTime() const noexcept { return m_lastUpdateTime; }

 protected:
  InputDevice(std::vector<std::string> layouts, std::string displayName);

  // Adds a float control (button, key, axis); its state slot is allocated here.
  InputControl& AddControl(std::string name, InputControlType type, InputControl* parent = nullptr,
                           bool synthetic = false, bool noisy = false, float defaultValue = 0.0f);
  // Adds a 2-D control with axes x and y.
  InputControl& AddVector2(std::string name, bool noisy = false);
  // Adds a stick: x, y and the synthetic direction buttons up, down, left, right.
  InputControl& AddStick(std::string name);
  // Adds a d-pad: buttons up, down, left, right; its value is (right - left, up - down).
  InputControl& AddDpad(std::string name);

 private:
  friend class InputSystem;
  struct Derived {
    int target;
    int source;
    float sign;
  };
  void DeriveSynthetic(std::vector<float>& state) const;
  // Takes the new state; records press and release crossings with the update count and time.
  void ApplyState(const std::vector<float>& state, double time, uint64_t update);

  std::vector<std::string> m_layouts;
  std::string m_displayName;
  std::string m_name;
  int m_deviceId = 0;
  bool m_added = false;
  std::vector<std::unique_ptr<InputControl>> m_controls;
  std::vector<InputControl*> m_controlList;
  std::vector<InputControl*> m_floatControls;  // by state index
  std::vector<Derived> m_derived;
  std::vector<float> m_state;
  double m_lastUpdateTime = 0.0;
};

}  // namespace engine
