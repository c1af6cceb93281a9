#pragma once
// InputActionMap: a named set of actions enabled and disabled together.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputAction.h"

namespace engine {

class InputActionAsset;

class InputActionMap final : public Object {
 public:
  explicit InputActionMap(std::string name);
  ~InputActionMap() override;
  std::string_view TypeName() const override { return "InputActionMap"; }

  // Adds an action; a name the map already has throws ArgumentException.
  InputAction& AddAction(std::string name, InputActionType type);
  const std::vector<Ref<InputAction>>& Actions() const noexcept { return m_actions; }
  // The action of that name (case-insensitive); null when missing, or throws ArgumentException
  // naming the action and the map when throwIfNotFound.
  InputAction* FindAction(std::string_view name, bool throwIfNotFound = false) const;
  // The asset it belongs to, or null.
  InputActionAsset* Asset() const noexcept { return m_asset; }

  // Enables or disables every action of the map.
  void Enable();
  void Disable();
  // True while the map is enabled.
  bool Enabled() const noexcept { return m_enabled; }

 private:
  friend class InputActionAsset;
  std::vector<Ref<InputAction>> m_actions;
  InputActionAsset* m_asset = nullptr;
  bool m_enabled = false;
};

}  // namespace engine
