#pragma once
// PlayerInput: the component that holds the player's action asset and its current action map.
// While the component is enabled the current map is enabled; on enable the default map becomes
// current when none is. Switching to a name the asset lacks logs an error and keeps the map.

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputActionAsset.h"

namespace engine {

class PlayerInput final : public MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(PlayerInput)

  InputActionAsset* Actions() const noexcept { return m_actions.Get(); }
  // Replaces the asset: the old current map is disabled, the new asset's default map becomes
  // current (enabled while the component is).
  void SetActions(Ref<InputActionAsset> actions);
  // The name of the map made current on enable.
  const std::string& DefaultActionMap() const noexcept { return m_defaultActionMap; }
  void SetDefaultActionMap(std::string name) { m_defaultActionMap = std::move(name); }

  // The current map, or null.
  InputActionMap* CurrentActionMap() const noexcept { return m_currentMap.Get(); }
  // Makes the named map current (enabled while the component is enabled). A name the asset
  // lacks, or no asset, logs an error and keeps the current map.
  void SwitchCurrentActionMap(std::string_view mapName);

  void Reflect(Reflector& r) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void MakeCurrent(InputActionMap* map);

  Ref<InputActionAsset> m_actions;
  std::string m_defaultActionMap;
  Ref<InputActionMap> m_currentMap;
};

}  // namespace engine
