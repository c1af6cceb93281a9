#pragma once
// GameplayCues: the sound cues the gameplay objects play. The gameplay layer sits beside the sound
// facade, not above it, so the composition root installs the player: it plays a cue with no new
// voice slot and returns the slot, or -1. Without a player nothing plays and Play returns -1.

#include <cstdint>

namespace game {

enum class GameplayCue : int32_t { WaterSplash = 0, Poke = 1 };

class GameplayCues {
 public:
  using Player = int (*)(GameplayCue cue);

  GameplayCues() = delete;

  static void SetPlayer(Player player) noexcept { s_player = player; }
  static int Play(GameplayCue cue) { return s_player ? s_player(cue) : -1; }

 private:
  static inline Player s_player = nullptr;
};

}  // namespace game
