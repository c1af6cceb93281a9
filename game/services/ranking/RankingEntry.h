#pragma once
// RankingEntry: one leaderboard row. Extra is the row index (in the object table) of the object the
// ranking views show beside the score; -1 or an index past the table shows none. The names of other
// players are outside input and are shown as plain text.

#include <cstdint>
#include <string>
#include <utility>

namespace game {

struct RankingEntry {
  RankingEntry() = default;
  RankingEntry(std::string name, int32_t rank, int32_t score, int32_t extra)
      : Name(std::move(name)), Rank(rank), Score(score), Extra(extra) {}

  bool operator==(const RankingEntry&) const = default;

  std::string Name;  // may be empty
  int32_t Rank = 0;  // 1-based
  int32_t Score = 0;
  int32_t Extra = 0;
};

}  // namespace game
