// The input services' registered types: the manager component and the binding composites,
// registered with the game's types so they exist before any action asset is enabled.

#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "game/services/input/InputSystemManager.h"
#include "game/services/input/LoggingAxisComposite.h"
#include "game/services/input/ModifierAxisComposite.h"
#include "game/services/input/ModifierVector2Composite.h"

namespace engine {

void RegisterTypes_game_services_input() {
  TypeRegistry::Register<game::InputSystemManager>("InputSystemManager");
  InputSystem::RegisterBindingComposite<game::ModifierAxisComposite>("ModifierAxisComposite");
  InputSystem::RegisterBindingComposite<game::ModifierVector2Composite>("ModifierVector2Composite");
  InputSystem::RegisterBindingComposite<game::LoggingAxisComposite>("LoggingAxisComposite");
}

}  // namespace engine
