#include "game/services/steam/SteamStatus.h"

#include "engine/core/StaticState.h"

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

}  // namespace game
