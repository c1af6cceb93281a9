#pragma once
// ZeroValueCountTracker: a report of v below 1 (zero or negative) adds 1 to the count (condition
// kind 8: plays that ended without a merge).

#include <cstdint>

#include "game/services/achievements/AchievementTracker.h"
#include "game/services/achievements/SumTracker.h"

namespace game {

class ZeroValueCountTracker final : public ReportTracker<int32_t> {
 public:
  using ReportTracker::ReportTracker;

 protected:
  void CreateHandler() override {
    SetHandler([this](int32_t value) {
      if (value < 1) SetCount(detail::WrappingSum(Count(), 1));
    });
  }
};

}  // namespace game
