#pragma once
// SteamLocalRanking: the local ranking whose rows carry the player's store persona name.

#include <string>

#include "game/services/ranking/LocalRanking.h"

namespace game {

class SteamLocalRanking final : public LocalRanking {
 public:
  // A ranking of `capacity` entries per board (start-up passes 10).
  explicit SteamLocalRanking(int capacity) : LocalRanking(capacity) {}
  // The persona name when the store's stats were requested successfully, else "".
  std::string GetPlayerName() const override;
};

}  // namespace game
