#pragma once
// Mouse: position and delta in pixels (y up from the bottom of the window), scroll in wheel
// notches, and three buttons. Delta and scroll return to zero at the start of every input update.

#include "engine/input/InputDevice.h"

namespace engine {

class Mouse final : public InputDevice {
 public:
  explicit Mouse(std::string displayName = "Mouse");
  InputControl& Position() const { return *m_position; }
  InputControl& Delta() const { return *m_delta; }
  InputControl& Scroll() const { return *m_scroll; }
  InputControl& LeftButton() const { return *m_left; }
  InputControl& RightButton() const { return *m_right; }
  InputControl& MiddleButton() const { return *m_middle; }
  // Button 0 left, 1 right, 2 middle; throws ArgumentOutOfRangeException otherwise.
  InputControl& Button(int index) const;
  // The first added mouse, or null.
  static Mouse* Current();

 private:
  InputControl* m_position;
  InputControl* m_delta;
  InputControl* m_scroll;
  InputControl* m_left;
  InputControl* m_right;
  InputControl* m_middle;
};

}  // namespace engine
