#pragma once
// InputActionAsset: action maps authored as JSON in content/:
//   { "maps": [ { "name": "Game",
//       "actions": [ { "name": "Throw", "type": "Button" }, { "name": "Yaw", "type": "Value" } ],
//       "bindings": [
//         { "action": "Throw", "path": "<Keyboard>/space" },
//         { "action": "Yaw", "path": "<Gamepad>/leftStick/x", "processors": "axisDeadzone" },
//         { "action": "Yaw", "composite": "1DAxis", "parameters": "whichSideWins=1",
//           "parts": { "negative": ["<Keyboard>/leftArrow"], "positive": "<Keyboard>/rightArrow" } } ] } ] }
// Action types: "Button" or "Value". A part takes one path or a list of paths.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputActionMap.h"

namespace engine {

class InputActionAsset final : public Object {
 public:
  std::string_view TypeName() const override { return "InputActionAsset"; }

  // Builds an asset from JSON; throws ArgumentException naming sourceName and the fault (bad JSON,
  // a missing field, an unknown action type, action, composite, part or processor, a duplicate).
  static Ref<InputActionAsset> FromJson(std::string_view json, std::string_view sourceName = "input actions");
  // Reads and builds an asset from a file; throws IOException when it cannot be read.
  static Ref<InputActionAsset> LoadFromFile(const std::filesystem::path& file);

  // Adds an empty map; a name the asset already has throws ArgumentException.
  InputActionMap& AddActionMap(std::string name);
  const std::vector<Ref<InputActionMap>>& ActionMaps() const noexcept { return m_maps; }
  // The map of that name (case-insensitive); null when missing, or throws ArgumentException.
  InputActionMap* FindActionMap(std::string_view name, bool throwIfNotFound = false) const;
  // "Map/Action" or an action name searched in every map; null when missing.
  InputAction* FindAction(std::string_view nameOrPath) const;

  void Enable();
  void Disable();

 private:
  std::vector<Ref<InputActionMap>> m_maps;
};

}  // namespace engine
