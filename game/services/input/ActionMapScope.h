#pragma once
// ActionMapScope: switches the player input to an action map and remembers the map that was
// current before, so that its owner can switch back when it ends.

#include <string>
#include <string_view>

#include "game/services/input/InputActionSet.h"

namespace game {

class ActionMapScope {
 public:
  // An empty scope (no map bound).
  ActionMapScope() = default;
  // Records the name of the current map, then switches to mapName through the manager and keeps
  // the set; throws InvalidOperationException when no manager is in the scene.
  explicit ActionMapScope(std::string_view mapName);

  // The set of the map switched to.
  const InputActionSet& Actions() const noexcept { return m_actions; }
  // The name of the map that was current when the scope was made (empty when there was none).
  const std::string& PreviousMapName() const noexcept { return m_previousMapName; }

  // Switches back to PreviousMapName when a manager exists (the set it returns is dropped);
  // otherwise only the manager's error is logged.
  void SwitchActionMapIfPresent() const;

 private:
  InputActionSet m_actions;
  std::string m_previousMapName;
};

}  // namespace game
