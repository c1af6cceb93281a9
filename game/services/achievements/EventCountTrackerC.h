#pragma once
// EventCountTrackerC: every report adds 1 to the count (condition kind 4: merges into the top kind).

#include "game/services/achievements/AchievementTracker.h"
#include "game/services/achievements/SumTracker.h"

namespace game {

class EventCountTrackerC final : public ReportTracker<> {
 public:
  using ReportTracker::ReportTracker;

 protected:
  void CreateHandler() override {
    SetHandler([this] { SetCount(detail::WrappingSum(Count(), 1)); });
  }
};

}  // namespace game
