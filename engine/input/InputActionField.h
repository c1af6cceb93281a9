#pragma once
// InputActionField: a stand-alone input action authored as a component's field: its name, its type
// and its binding paths.
//   "m_openAction": { "m_name": "Open", "m_type": 1, "m_bindings": ["<Keyboard>/f1"] }
// m_type: 0 value, 1 button. The action is made from the fields on first use (Action()) and kept; a
// malformed binding path throws ArgumentException then. The action is disabled until enabled.

#include <string>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"

namespace engine {

struct InputActionField {
  std::string m_name;
  InputActionType m_type = InputActionType::Button;
  std::vector<std::string> m_bindings;

  void Reflect(Reflector& r) {
    r.Field("m_name", m_name);
    r.Field("m_type", m_type);
    r.Field("m_bindings", m_bindings);
  }

  // The action of these fields, made on the first call.
  InputAction& Action();
  // Disables and lets go of the action (the next Action() makes it again).
  void Release();

 private:
  Ref<InputAction> m_action;
};

}  // namespace engine
