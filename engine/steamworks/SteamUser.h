#pragma once
// The signed-in player.

#include "engine/steamworks/SteamTypes.h"

namespace engine::steamworks {

// The player's user id (config.json's "user_id", else a fixed default); 0 while not initialised.
CSteamID SteamAPI_ISteamUser_GetSteamID();

}  // namespace engine::steamworks
