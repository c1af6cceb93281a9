#pragma once
// Client utilities: the app id (content/store/app.json), the Steam Deck flag and the store's
// user-interface language (config.json, else the system locale).

#include "engine/steamworks/SteamTypes.h"

namespace engine::steamworks {

// The app id of content/store/app.json; 0 while the client is not initialised.
AppId_t SteamAPI_ISteamUtils_GetAppID();
// config.json's "on_deck" (false by default).
bool SteamAPI_ISteamUtils_IsSteamRunningOnSteamDeck();
// The store name of the interface language ("english", "japanese", ...); "" while not initialised.
const char* SteamAPI_ISteamUtils_GetSteamUILanguage();

}  // namespace engine::steamworks
