#pragma once
// Keyboard: one key control per Key, named after the key ("<Keyboard>/space").

#include <array>

#include "engine/input/InputDevice.h"
#include "engine/input/Key.h"

namespace engine {

class Keyboard final : public InputDevice {
 public:
  explicit Keyboard(std::string displayName = "Keyboard");
  // The control of a key; throws ArgumentOutOfRangeException for Key::None or Key::Count.
  InputControl& KeyControl(Key key) const;
  // The first added keyboard, or null.
  static Keyboard* Current();

 private:
  std::array<InputControl*, static_cast<size_t>(Key::Count)> m_keys{};
};

}  // namespace engine
