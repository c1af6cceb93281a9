/*
 * Registers the store client host with the engine's type registry under its class name.
 */
#include "engine/core/TypeRegistry.h"
#include "game/services/steam/SteamClientHost.h"

namespace engine {

void RegisterTypes_game_services_steam() { TypeRegistry::Register<game::SteamClientHost>("SteamClientHost"); }

}  // namespace engine
