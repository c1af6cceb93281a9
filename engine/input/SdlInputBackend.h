#pragma once
// The desktop input backend on SDL2. Start() opens the game-controller subsystem (with SDL's
// game-controller database, plus mappings from the file named by SDL_GAMECONTROLLERCONFIG_FILE),
// adds the keyboard and the mouse, and opens every controller present; the window's event pump
// hands every SDL_Event to HandleEvent, which turns input events into input-system events and
// adds and removes controllers as they are plugged in and out. Keys are physical positions
// (scancodes); controller face buttons are positional (SDL button A is buttonSouth everywhere).
// When play starts again (the input system resets and deletes its devices), the next event adds
// the keyboard, the mouse and the controllers again.

#include <cstdint>

#include "engine/input/Gamepad.h"

union SDL_Event;

namespace engine {

class SdlInputBackend {
 public:
  // Opens SDL's controller subsystem and adds the devices; false (with an error logged) when
  // SDL cannot start it. Calling it again while started does nothing.
  static bool Start();
  // Closes the controllers and removes the devices this backend added.
  static void Stop();
  static bool IsStarted();
  // Handles one event of the window's pump; events that are not input are ignored.
  static void HandleEvent(const SDL_Event& event);
  // The family of a controller from SDL's controller type and its USB vendor id: vendor 0x28de
  // is the handheld's built-in pad; otherwise by type; unknown types are Other.
  static GamepadFamily FamilyOf(int sdlControllerType, uint16_t vendorId);
};

}  // namespace engine
