/*
 * Builds a gamepad device: the family picks the list of layout names handed to InputDevice, and
 * the constructor then adds the same set of controls for every family. The accessors in the header
 * return those controls through pointers saved here.
 */
#include "engine/input/Gamepad.h"

#include "engine/input/InputSystem.h"

namespace engine {
namespace {
// Lists the names from most specific to most general. DualSense gives "DualSenseGamepadHID",
// "DualShockGamepad", "Gamepad"; XInput gives just "XInputController" and "Gamepad".
std::vector<std::string> LayoutsOf(GamepadFamily family) {
  std::vector<std::string> layouts{std::string(GamepadLayoutName(family))};
  if (family == GamepadFamily::DualShock3 || family == GamepadFamily::DualShock4 ||
      family == GamepadFamily::DualSense) {
    layouts.emplace_back("DualShockGamepad");
  }
  layouts.emplace_back("Gamepad");
  return layouts;
}
}  // namespace

std::string_view GamepadLayoutName(GamepadFamily family) {
  switch (family) {
    case GamepadFamily::XInput: return "XInputController";
    case GamepadFamily::DualShock3: return "DualShock3GamepadHID";
    case GamepadFamily::DualShock4: return "DualShock4GamepadHID";
    case GamepadFamily::DualSense: return "DualSenseGamepadHID";
    case GamepadFamily::SwitchPro: return "SwitchProControllerHID";
    case GamepadFamily::SteamDeck: return "SteamDeckController";
    case GamepadFamily::Other: break;
  }
  return "GenericGamepad";
}

// The base class is constructed before m_family, so the layouts come from the parameter and not
// from the member.
Gamepad::Gamepad(GamepadFamily family, std::string displayName)
    : InputDevice(LayoutsOf(family), std::move(displayName)), m_family(family) {
  // The saved pointers are dereferenced by the accessors without a check, so each control must
  // keep its address for as long as the device lives.
  m_south = &AddControl("buttonSouth", InputControlType::Button);
  m_east = &AddControl("buttonEast", InputControlType::Button);
  m_west = &AddControl("buttonWest", InputControlType::Button);
  m_north = &AddControl("buttonNorth", InputControlType::Button);
  m_leftShoulder = &AddControl("leftShoulder", InputControlType::Button);
  m_rightShoulder = &AddControl("rightShoulder", InputControlType::Button);
  m_leftTrigger = &AddControl("leftTrigger", InputControlType::Button);
  m_rightTrigger = &AddControl("rightTrigger", InputControlType::Button);
  m_start = &AddControl("start", InputControlType::Button);
  m_select = &AddControl("select", InputControlType::Button);
  m_leftStickPress = &AddControl("leftStickPress", InputControlType::Button);
  m_rightStickPress = &AddControl("rightStickPress", InputControlType::Button);
  m_dpad = &AddDpad("dpad");
  m_leftStick = &AddStick("leftStick");
  m_rightStick = &AddStick("rightStick");
}

Gamepad* Gamepad::Current() { return InputSystem::CurrentGamepad(); }

}  // namespace engine
