#pragma once
// RankingDisplayRow: one row of a ranking board as the ranking submission state builds it.

#include <cstdint>

namespace game {

struct RankingDisplayRow {
  int32_t Rank = 0;
  int32_t Score = 0;
  int32_t Value = 0;

  RankingDisplayRow() = default;
  RankingDisplayRow(int32_t rank, int32_t score, int32_t value) : Rank(rank), Score(score), Value(value) {}
};

}  // namespace game
