/*
 * Creates one control per key and keeps the pointers in an array indexed by the key's numeric
 * value, so lookup is direct. Slot 0 stays null, and KeyControl throws for it instead of
 * dereferencing it.
 */
#include "engine/input/Keyboard.h"

#include "engine/core/Exceptions.h"
#include "engine/input/InputSystem.h"

namespace engine {

Keyboard::Keyboard(std::string displayName) : InputDevice({"Keyboard"}, std::move(displayName)) {
  for (size_t i = 1; i < m_keys.size(); ++i) {
    m_keys[i] = &AddControl(std::string(KeyName(static_cast<Key>(i))), InputControlType::Key);
  }
}

InputControl& Keyboard::KeyControl(Key key) const {
  const auto i = static_cast<size_t>(key);
  if (i == 0 || i >= m_keys.size()) throw ArgumentOutOfRangeException("Not a keyboard key");
  return *m_keys[i];
}

Keyboard* Keyboard::Current() { return InputSystem::FirstDevice<Keyboard>(); }

}  // namespace engine
