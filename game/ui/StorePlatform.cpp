/*
 * Asks Steam whether it runs on a Steam Deck; the initialisation test comes first, so && skips the
 * query without a client.
 */
#include "game/ui/StorePlatform.h"

#include "engine/steamworks/SteamApi.h"
#include "engine/steamworks/SteamUtils.h"

namespace game::StorePlatform {

bool IsHandheld() { return engine::steamworks::SteamAPI_IsInitialized() && engine::steamworks::SteamAPI_ISteamUtils_IsSteamRunningOnSteamDeck(); }

int Flag() { return IsHandheld() ? 2 : 1; }

}  // namespace game::StorePlatform
