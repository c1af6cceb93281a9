#include "engine/core/TypeRegistry.h"
#include "game/boot/GameBootstrap.h"

namespace engine {

void RegisterTypes_game_boot() { TypeRegistry::Register<game::GameBootstrap>("GameBootstrap"); }

}  // namespace engine
