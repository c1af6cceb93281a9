#pragma once
// IAchievementTracker: one achievement's counting, as the achievement manager sees it. Progress is
// raised when the record's counter changed and is still below its target, Completed when it has
// reached it; both carry the tracker. Start begins watching the counter.

#include <memory>

#include "game/services/achievements/HandlerList.h"
#include "game/services/save/AchievementProgressRecord.h"

namespace game {

class IAchievementTracker;
// The event type of Progress and Completed; subscribers are added and removed by owner.
using TrackerEvent = HandlerList<IAchievementTracker&>;

class IAchievementTracker {
 public:
  virtual ~IAchievementTracker() = default;
  virtual TrackerEvent& Progress() = 0;
  virtual TrackerEvent& Completed() = 0;
  // The progress record the tracker counts in (the saved object itself).
  virtual const std::shared_ptr<AchievementProgressRecord>& Record() const = 0;
  // Called once, right after construction and before anyone subscribes to the events.
  virtual void Start() = 0;
};

}  // namespace game
