/*
 * Builds the mouse's controls once, in the constructor, and keeps pointers to them for the
 * accessors. Position, delta and scroll are x/y vectors written through their two children, while
 * the three buttons are single controls that Button picks by index.
 */
#include "engine/input/Mouse.h"

#include "engine/core/Exceptions.h"
#include "engine/input/InputSystem.h"

namespace engine {

Mouse::Mouse(std::string displayName) : InputDevice({"Mouse", "Pointer"}, std::move(displayName)) {
  m_position = &AddVector2("position");
  m_delta = &AddVector2("delta");
  m_scroll = &AddVector2("scroll");
  m_left = &AddControl("leftButton", InputControlType::Button);
  m_right = &AddControl("rightButton", InputControlType::Button);
  m_middle = &AddControl("middleButton", InputControlType::Button);
}

InputControl& Mouse::Button(int index) const {
  switch (index) {
    case 0: return *m_left;
    case 1: return *m_right;
    case 2: return *m_middle;
    default: throw ArgumentOutOfRangeException("Mouse buttons are 0 (left), 1 (right) and 2 (middle)");
  }
}

Mouse* Mouse::Current() { return InputSystem::FirstDevice<Mouse>(); }

}  // namespace engine
