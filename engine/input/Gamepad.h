#pragma once
// Gamepad: a controller with face buttons by position (buttonSouth is Xbox A, PlayStation cross,
// Nintendo B), shoulders, triggers (0..1), start and select, stick presses, a d-pad and two sticks
// (y up). The family decides the layout name that bindings match:
//   XInput      "XInputController"
//   DualShock3  "DualShock3GamepadHID"  (bases "DualShockGamepad", "Gamepad")
//   DualShock4  "DualShock4GamepadHID"  (bases "DualShockGamepad", "Gamepad")
//   DualSense   "DualSenseGamepadHID"   (bases "DualShockGamepad", "Gamepad")
//   SwitchPro   "SwitchProControllerHID"
//   SteamDeck   "SteamDeckController"   (the handheld's built-in pad, vendor 0x28de)
//   Other       "GenericGamepad"
// and every family has the base "Gamepad".

#include <cstdint>
#include <string_view>

#include "engine/input/InputDevice.h"

namespace engine {

enum class GamepadFamily : uint8_t { Other, XInput, DualShock3, DualShock4, DualSense, SwitchPro, SteamDeck };

// The layout name of a family (see above).
std::string_view GamepadLayoutName(GamepadFamily family);

class Gamepad final : public InputDevice {
 public:
  explicit Gamepad(GamepadFamily family, std::string displayName = "Gamepad");

  GamepadFamily Family() const noexcept { return m_family; }

  InputControl& ButtonSouth() const { return *m_south; }
  InputControl& ButtonEast() const { return *m_east; }
  InputControl& ButtonWest() const { return *m_west; }
  InputControl& ButtonNorth() const { return *m_north; }
  InputControl& LeftShoulder() const { return *m_leftShoulder; }
  InputControl& RightShoulder() const { return *m_rightShoulder; }
  InputControl& LeftTrigger() const { return *m_leftTrigger; }
  InputControl& RightTrigger() const { return *m_rightTrigger; }
  InputControl& StartButton() const { return *m_start; }
  InputControl& SelectButton() const { return *m_select; }
  InputControl& LeftStickButton() const { return *m_leftStickPress; }
  InputControl& RightStickButton() const { return *m_rightStickPress; }
  InputControl& Dpad() const { return *m_dpad; }
  InputControl& LeftStick() const { return *m_leftStick; }
  InputControl& RightStick() const { return *m_rightStick; }

  // The gamepad used last (an event reached it), else the first added one, or null.
  static Gamepad* Current();

 private:
  GamepadFamily m_family;
  InputControl* m_south;
  InputControl* m_east;
  InputControl* m_west;
  InputControl* m_north;
  InputControl* m_leftShoulder;
  InputControl* m_rightShoulder;
  InputControl* m_leftTrigger;
  InputControl* m_rightTrigger;
  InputControl* m_start;
  InputControl* m_select;
  InputControl* m_leftStickPress;
  InputControl* m_rightStickPress;
  InputControl* m_dpad;
  InputControl* m_leftStick;
  InputControl* m_rightStick;
};

}  // namespace engine
