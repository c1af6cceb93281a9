#include "engine/core/TypeRegistry.h"
#include "game/services/assetbundles/SkyboxLoader.h"

namespace engine {

void RegisterTypes_game_services_assetbundles() { TypeRegistry::Register<game::SkyboxLoader>("SkyboxLoader"); }

}  // namespace engine
