#include "engine/core/TypeRegistry.h"
#include "game/presentation/SceneProviderA.h"
#include "game/presentation/SceneProviderB.h"

namespace engine {

void RegisterTypes_game_presentation() {
  TypeRegistry::Register<game::SceneProviderA>("SceneProviderA");
  TypeRegistry::Register<game::SceneProviderB>("SceneProviderB");
}

}  // namespace engine
