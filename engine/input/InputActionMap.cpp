/*
 * Owns a named group of actions, keeps their names unique and switches them on and off together.
 * The enabled flag outlives the call that set it, so actions added later follow the map's state.
 */
#include "engine/input/InputActionMap.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/input/InputControlPath.h"

namespace engine {

InputActionMap::InputActionMap(std::string name) { SetName(std::move(name)); }

// An action can outlive the map through another reference, so its plain pointer back to the map is
// cleared here to keep it from dangling.
InputActionMap::~InputActionMap() {
  for (const Ref<InputAction>& a : m_actions) {
    if (a.Raw()->m_map == this) a.Raw()->m_map = nullptr;
  }
}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type) {
  if (name.empty()) throw ArgumentException(fmt::format("An action of map '{}' needs a name", Name()));
  if (FindAction(name)) throw ArgumentException(fmt::format("Map '{}' already has an action '{}'", Name(), name));
  Ref<InputAction> action = MakeObject<InputAction>(std::move(name), type);
  action->m_map = this;
  m_actions.push_back(action);
  // Catches up an action added after Enable(), which only reaches the actions present when it
  // runs.
  if (m_enabled) action->Enable();
  return *action;
}

InputAction* InputActionMap::FindAction(std::string_view name, bool throwIfNotFound) const {
  for (const Ref<InputAction>& a : m_actions) {
    if (InputControlPath::NamesEqual(a.Raw()->Name(), name)) return a.Raw();
  }
  if (throwIfNotFound) throw ArgumentException(fmt::format("Cannot find action '{}' in map '{}'", name, Name()));
  return nullptr;
}

void InputActionMap::Enable() {
  m_enabled = true;
  for (const Ref<InputAction>& a : m_actions) a.Raw()->Enable();
}

void InputActionMap::Disable() {
  m_enabled = false;
  for (const Ref<InputAction>& a : m_actions) a.Raw()->Disable();
}

}  // namespace engine
