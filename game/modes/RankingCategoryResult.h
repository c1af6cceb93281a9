#pragma once
// RankingCategoryResult: what one submission category gained from an upload: whether the player's
// own score there grew, and the own rank after the upload. RankingResultRecords turns a list of them
// into the result window's lines: one record per category (its value as the line's kind), holding
// the new rank only where the score improved, so the window shows exactly the improved categories.

#include <cstdint>
#include <vector>

#include "game/ui/MenuPages.h"

namespace game {

struct RankingCategoryResult {
  int32_t Category = 0;
  bool Improved = false;
  int32_t Rank = 0;

  bool operator==(const RankingCategoryResult&) const = default;
};

inline NumberRecordSet RankingResultRecords(const std::vector<RankingCategoryResult>& results) {
  std::vector<NumberRecord> records;
  records.reserve(results.size());
  for (const RankingCategoryResult& result : results) {
    NumberRecord record;
    record.Kind = result.Category;
    if (result.Improved) record.Value = result.Rank;
    records.push_back(record);
  }
  return NumberRecordSet{std::move(records)};
}

}  // namespace game
