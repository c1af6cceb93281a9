#include "engine/steamworks/SteamUtils.h"

#include "engine/steamworks/SteamFriends.h"
#include "engine/steamworks/SteamUser.h"
#include "engine/steamworks/StoreState.h"

namespace engine::steamworks {

using namespace detail;

AppId_t SteamAPI_ISteamUtils_GetAppID() {
  CountCall(__func__);
  return State().initialized ? State().appId : 0;
}

bool SteamAPI_ISteamUtils_IsSteamRunningOnSteamDeck() {
  CountCall(__func__);
  return State().initialized && State().onDeck;
}

const char* SteamAPI_ISteamUtils_GetSteamUILanguage() {
  CountCall(__func__);
  return State().initialized ? State().uiLanguage.c_str() : "";
}

CSteamID SteamAPI_ISteamUser_GetSteamID() {
  CountCall(__func__);
  return State().initialized ? State().userId : 0;
}

const char* SteamAPI_ISteamFriends_GetPersonaName() {
  CountCall(__func__);
  return State().initialized ? State().personaName.c_str() : "";
}

const char* SteamAPI_ISteamFriends_GetFriendPersonaName(CSteamID user) {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized) return "";
  if (user == s.userId) return s.personaName.c_str();
  EnsureBoards();
  const auto it = s.knownNames.find(user);
  return it == s.knownNames.end() ? "" : it->second.c_str();
}

}  // namespace engine::steamworks
