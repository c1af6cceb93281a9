#pragma once
// The maximum kinds: a report of v at least the count makes v the count; a smaller v is ignored.
// MaxValueTrackerA counts condition kind 1 (the best result of a play), MaxValueTrackerB condition
// kind 2 (the longest chain of a play).

#include <cstdint>

#include "game/services/achievements/AchievementTracker.h"

namespace game {

class MaxValueTrackerA final : public ReportTracker<int32_t> {
 public:
  using ReportTracker::ReportTracker;

 protected:
  void CreateHandler() override {
    SetHandler([this](int32_t value) {
      if (value >= Count()) SetCount(value);
    });
  }
};

class MaxValueTrackerB final : public ReportTracker<int32_t> {
 public:
  using ReportTracker::ReportTracker;

 protected:
  void CreateHandler() override {
    SetHandler([this](int32_t value) {
      if (value >= Count()) SetCount(value);
    });
  }
};

}  // namespace game
