/*
 * Keeps the current action map enabled or disabled along with the component. SetActions,
 * SwitchCurrentActionMap and an OnEnable that finds no current map all go through MakeCurrent,
 * which disables the old map before it stores and enables the new one.
 */
#include "engine/input/PlayerInput.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace engine {

void PlayerInput::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_defaultActionMap", m_defaultActionMap);
}

void PlayerInput::SetActions(Ref<InputActionAsset> actions) {
  // Runs before the asset is replaced, so the old map is disabled and cleared. If the new asset
  // lacks the default map, no map is current afterwards.
  MakeCurrent(nullptr);
  m_actions = std::move(actions);
  if (m_actions && !m_defaultActionMap.empty()) SwitchCurrentActionMap(m_defaultActionMap);
}

void PlayerInput::SwitchCurrentActionMap(std::string_view mapName) {
  InputActionMap* map = m_actions ? m_actions->FindActionMap(mapName) : nullptr;
  if (!map) {
    Log::Error(fmt::format("Cannot find action map '{}' in actions '{}'", mapName,
                           m_actions ? m_actions->Name() : std::string("(none)")));
    return;
  }
  MakeCurrent(map);
}

void PlayerInput::MakeCurrent(InputActionMap* map) {
  if (m_currentMap.Get() == map) return;
  if (m_currentMap) m_currentMap->Disable();
  m_currentMap = map;
  // With the component disabled the map is only stored; OnEnable enables it later.
  if (map && IsActiveAndEnabled()) map->Enable();
}

void PlayerInput::OnEnable() {
  if (!m_currentMap && m_actions && !m_defaultActionMap.empty()) {
    SwitchCurrentActionMap(m_defaultActionMap);
  } else if (m_currentMap) {
    m_currentMap->Enable();
  }
}

void PlayerInput::OnDisable() {
  if (m_currentMap) m_currentMap->Disable();
}

void PlayerInput::OnDestroy() {
  if (m_currentMap) m_currentMap->Disable();
}

}  // namespace engine
