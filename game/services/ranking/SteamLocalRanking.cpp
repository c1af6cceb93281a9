/*
 * Looks up the player's persona name for local ranking rows, giving an empty string when the store
 * supplies none.
 */
#include "game/services/ranking/SteamLocalRanking.h"

#include "engine/steamworks/SteamFriends.h"
#include "game/services/steam/SteamStatus.h"

namespace game {

std::string SteamLocalRanking::GetPlayerName() const {
  if (!SteamStatus::IsReady()) return {};
  const char* name = engine::steamworks::SteamAPI_ISteamFriends_GetPersonaName();
  return name ? std::string(name) : std::string();
}

}  // namespace game
