#pragma once
// Display names. Other players' names come from the boards of leaderboards.json as they stand:
// they are outside input, passed on unchanged as plain text.

#include "engine/steamworks/SteamTypes.h"

namespace engine::steamworks {

// The player's persona name (config.json's "persona_name", else "Player"); "" while not initialised.
const char* SteamAPI_ISteamFriends_GetPersonaName();
// The name of a user: the player's own for the player's id, the name a board entry carries for
// others, "" for a user no board knows. The text stays valid until the client shuts down.
const char* SteamAPI_ISteamFriends_GetFriendPersonaName(CSteamID user);

}  // namespace engine::steamworks
