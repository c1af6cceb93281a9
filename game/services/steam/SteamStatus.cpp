/*
 * Holds two connection flags in one static record and fills them from the store client in Setup.
 * WaitForStatsAsync polls the same ready flag, so it succeeds only if Setup or a SetIsReady call
 * turns it on in time. Both start by asking SteamClientHost, which creates the host and starts the
 * client when there is none.
 */
#include "game/services/steam/SteamStatus.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/steamworks/SteamUserStats.h"
#include "engine/steamworks/SteamUtils.h"
#include "engine/task/Timeout.h"
#include "engine/task/Waits.h"
#include "game/services/steam/SteamClientHost.h"

namespace game {
namespace {
struct Flags {
  bool isReady = false;
  bool isSteamDeck = false;
};
void ResetFlags();
Flags& F() {
  static Flags flags;
  static const bool registered = (engine::RegisterStaticReset(&ResetFlags), true);
  (void)registered;
  return flags;
}
void ResetFlags() { F() = Flags{}; }
}  // namespace

bool SteamStatus::IsReady() { return F().isReady; }
void SteamStatus::SetIsReady(bool value) { F().isReady = value; }
bool SteamStatus::IsSteamDeck() { return F().isSteamDeck; }
void SteamStatus::SetIsSteamDeck(bool value) { F().isSteamDeck = value; }

void SteamStatus::Setup() {
  if (!SteamClientHost::Initialized()) {
    engine::Log::Warning("SteamStatus: the store client is not initialised; store features are off");
    return;
  }
  engine::Log::Info(fmt::format("SteamStatus: store app id {}", engine::steamworks::SteamAPI_ISteamUtils_GetAppID()));
  // A repeated Setup overwrites the flag, so a refused request also turns off an earlier ready
  // state.
  SetIsReady(engine::steamworks::SteamAPI_ISteamUserStats_RequestCurrentStats());
  if (!IsReady()) engine::Log::Error("SteamStatus: the store refused the request for the player's stats");
  SetIsSteamDeck(engine::steamworks::SteamAPI_ISteamUtils_IsSteamRunningOnSteamDeck());
}

engine::Task<bool> SteamStatus::WaitForStatsAsync() {
  if (!SteamClientHost::Initialized()) co_return false;
  std::string failure;
  try {
    co_await engine::Timeout(engine::WaitUntil([] { return IsReady(); }, engine::PlayerLoopTiming::Update),
                             StatsTimeoutSeconds);
    co_return true;
  } catch (const std::exception& e) {
    // The text is copied out because the exception may be gone once its handler ends; nothing is
    // rethrown to the caller.
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  engine::Log::Error("SteamStatus: waiting for the player's stats failed: " + failure);
  co_return false;
}

}  // namespace game
