/*
 * Turns changes of a record's counter into a tracker's Progress and Completed events. A report
 * handler writes the counter, and the subscription made in Start brings that change back here.
 */
#include "game/services/achievements/AchievementTracker.h"

#include "engine/core/Exceptions.h"

namespace game {

AchievementTracker::AchievementTracker(std::shared_ptr<AchievementProgressRecord> record) : m_record(std::move(record)) {
  if (!m_record) throw engine::ArgumentNullException("AchievementTracker: the record is null");
}

// The record is shared and can outlive the tracker, while the subscription's callback holds a raw
// this.
AchievementTracker::~AchievementTracker() {
  if (m_counterSubscription) m_counterSubscription->Dispose();
}

void AchievementTracker::Start() {
  m_counterSubscription = m_record->Counter.Subscribe([this, skip = true](const int32_t& value) mutable {
    if (skip) {  // the value current at subscription
      skip = false;
      return;
    }
    OnCounterChanged(value);
  });
  m_completed.Add(this, [this](IAchievementTracker&) { m_record->Counter.Dispose(); });
  CreateHandler();
}

void AchievementTracker::OnCounterChanged(int32_t value) {
  // With a target of 10, a count of 9 raises Progress; 10 or 12 raises Completed.
  TrackerEvent& raised = value < m_record->Target ? m_progress : m_completed;
  if (!raised.IsEmpty()) raised.Invoke(*this);
}

}  // namespace game
