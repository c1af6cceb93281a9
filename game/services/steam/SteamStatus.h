#pragma once
// SteamStatus: what the game knows about its Steam connection. Both flags are false until the
// Steam ranking service's setup sets them; they return to false when play starts.

namespace game {

class SteamStatus {
 public:
  // True once the player's current stats were requested.
  static bool IsReady();
  static void SetIsReady(bool value);
  // True when the game runs on a Steam Deck.
  static bool IsSteamDeck();
  static void SetIsSteamDeck(bool value);
};

}  // namespace game
