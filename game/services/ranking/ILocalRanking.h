#pragma once
// ILocalRanking: the player's own best scores on this machine, one list per board (the board's
// index, 0 or 1, is the category here), best first.

#include <string>
#include <vector>

#include "game/services/save/SaveData.h"

namespace game {

class ILocalRanking {
 public:
  virtual ~ILocalRanking() = default;
  // The board's list itself; ArgumentOutOfRangeException for a category other than 0 and 1.
  virtual const std::vector<LocalRankingEntry>& GetEntries(int category) const = 0;
  // Inserts the score where it ranks; false (nothing changed) when it does not make the list.
  virtual bool TryAdd(int category, int score, int extra) = 0;
  // The name shown on the local rows.
  virtual std::string GetPlayerName() const = 0;
};

}  // namespace game
