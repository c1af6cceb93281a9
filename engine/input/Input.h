#pragma once
// Input: the polling input API over the same devices as the input actions: keys, mouse buttons and
// position, named axes and touches. "This frame" means the current input update.
// Axes (raw, no smoothing): "Horizontal" and "Vertical" (arrows or WASD, else the gamepad's left
// stick), "Mouse X" and "Mouse Y" (mouse delta x 0.1), "Mouse ScrollWheel" (wheel notches x 0.1).

#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/Key.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, y up
  Vector2 deltaPosition;  // since the previous update
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Held, pressed this frame, released this frame (false without a keyboard).
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // True while any key or mouse button is held.
  static bool AnyKey();
  // Mouse button 0 left, 1 right, 2 middle; other values throw ArgumentOutOfRangeException.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels, y up from the bottom (z 0); zero without a mouse.
  static Vector3 MousePosition();
  // The named axis (see above); an unknown name throws ArgumentException.
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);
  // Touches of this update.
  static int TouchCount();
  // Touch by index; outside 0..TouchCount()-1 throws ArgumentOutOfRangeException.
  static Touch GetTouch(int index);

  // Backends report fingers; the change is seen from the next update on.
  static void ReportTouch(int fingerId, Vector2 position, bool down);
};

}  // namespace engine
