#pragma once
// The family of the device the player used last; powers of two.

#include <cstdint>

namespace game {

enum class InputDeviceKind : int32_t {
  None = 0,         // none or any other device
  Mouse = 1,
  Keyboard = 2,
  PlayStation = 4,  // DualShock 3, DualShock 4, DualSense
  XInput = 8,       // Xbox-family gamepads
  SwitchPro = 16,   // Nintendo Switch Pro controller
  SteamDeck = 32,   // every device while the game runs on a Steam Deck
};

}  // namespace game
