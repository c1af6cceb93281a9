#pragma once
// IRankingBoard: one leaderboard family. Its BoardName is appended to a ranking category's name to
// form the name of the leaderboard the ranking manager reads and writes.

#include <string>

namespace game {

class IRankingBoard {
 public:
  virtual ~IRankingBoard() = default;
  // The text appended to each category name (may be empty).
  virtual std::string BoardName() const = 0;
};

}  // namespace game
