/*
 * Switches action maps through the manager and back again by stored name; going out of scope
 * restores nothing, so the owner must call SwitchActionMapIfPresent.
 */
#include "game/services/input/ActionMapScope.h"

#include "engine/core/Exceptions.h"
#include "game/services/input/InputSystemManager.h"

namespace game {

ActionMapScope::ActionMapScope(std::string_view mapName) {
  InputSystemManager* manager = InputSystemManager::Instance();
  if (!manager) throw engine::InvalidOperationException("ActionMapScope: no InputSystemManager in the scene");
  engine::PlayerInput* playerInput = manager->GetPlayerInput();
  // Must come before the switch, which replaces the current map whose name is wanted.
  if (playerInput && playerInput->CurrentActionMap()) m_previousMapName = playerInput->CurrentActionMap()->Name();
  m_actions = manager->SwitchActionMap(mapName);
}

void ActionMapScope::SwitchActionMapIfPresent() const {
  if (InputSystemManager* manager = InputSystemManager::Instance()) manager->SwitchActionMap(m_previousMapName);
}

}  // namespace game
