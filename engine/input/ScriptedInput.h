#pragma once
// ScriptedInput: the backend that tests drive. It adds devices and queues the same events the
// desktop backend queues, so actions, listeners and the legacy API run their real paths. Queued
// events are processed in the next frame's input update, in the order they were queued.

#include <initializer_list>
#include <utility>

#include "engine/core/Vector2.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"

namespace engine {

class ScriptedInput {
 public:
  static Keyboard& AddKeyboard();
  static Mouse& AddMouse();
  static Gamepad& AddGamepad(GamepadFamily family = GamepadFamily::XInput);
  // Unplugs a device now.
  static void Remove(InputDevice& device);

  // One event setting a float control (button, key, trigger, axis).
  static void Set(InputControl& control, float value);
  static void Press(InputControl& control) { Set(control, 1.0f); }
  static void Release(InputControl& control) { Set(control, 0.0f); }
  // One event setting several float controls of one device at once.
  static void Set(InputDevice& device, std::initializer_list<std::pair<InputControl*, float>> values);
  // One event moving a stick (or any x/y control) to value.
  static void Move(InputControl& stick, Vector2 value);
  // Keys of the first keyboard.
  static void PressKey(Key key);
  static void ReleaseKey(Key key);
  // One mouse event: the new position and the delta from the old one.
  static void MoveMouse(Mouse& mouse, Vector2 position);
  // One mouse event: wheel notches.
  static void Scroll(Mouse& mouse, Vector2 notches);
  // A state event carrying the device's whole state as it is when queued.
  static void QueueCurrentState(InputDevice& device);
};

}  // namespace engine
