#pragma once
// SteamStatus: what the game knows about its store connection. Both flags are false until Setup
// (run only by the Steam ranking service's initialisation) sets them; they return to false when
// play starts.

#include "engine/task/Task.h"

namespace game {

class SteamStatus {
 public:
  // True once the player's current stats were requested successfully.
  static bool IsReady();
  static void SetIsReady(bool value);
  // True when the game runs on a Steam Deck.
  static bool IsSteamDeck();
  static void SetIsSteamDeck(bool value);

  // Without an initialised client: a warning, flags unchanged. Otherwise logs the app id, requests
  // the current stats into IsReady (an error when refused) and reads IsSteamDeck.
  static void Setup();
  // False at once without an initialised client; else true once IsReady holds (tested each frame
  // in the update phase), false with an error after 10 s of scaled frame time or on any error.
  static engine::Task<bool> WaitForStatsAsync();

  // How long WaitForStatsAsync waits for the stats.
  static constexpr float StatsTimeoutSeconds = 10.0f;
};

}  // namespace game
