/*
 * Builds an action from authored fields on demand; later field edits take effect only after a
 * release.
 */
#include "engine/input/InputActionField.h"

#include "engine/core/Object.h"

namespace engine {

InputAction& InputActionField::Action() {
  if (InputAction* action = m_action.Get()) return *action;
  Ref<InputAction> action = MakeObject<InputAction>(m_name, m_type);
  for (const std::string& path : m_bindings) action->AddBinding(path);
  // Stored only once every binding is accepted, so after a throw the next call starts afresh.
  m_action = action;
  return *action;
}

void InputActionField::Release() {
  if (InputAction* action = m_action.Get()) action->Disable();
  m_action = nullptr;
}

}  // namespace engine
