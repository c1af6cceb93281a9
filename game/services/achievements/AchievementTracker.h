#pragma once
// AchievementTracker: the base of the tracker kinds. It holds one progress record and, once
// started, watches the record's counter: every later change raises Progress (below the target) or
// Completed (at or past it). Its own first Completed handler disposes the counter, so a tracker
// completes at most once and raises nothing after it; a disposed counter still holds its value.
// The tracker keeps its counter subscription and ends it when it is released (destroyed).
//
// ReportTracker<Args...>: a kind whose report handler takes Args (nothing, an integer or a text),
// the argument type of its report channel; the kind's CreateHandler sets Handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/Disposable.h"
#include "game/services/achievements/IAchievementTracker.h"

namespace game {

class AchievementTracker : public IAchievementTracker {
 public:
  // Throws ArgumentNullException for a null record.
  explicit AchievementTracker(std::shared_ptr<AchievementProgressRecord> record);
  ~AchievementTracker() override;
  AchievementTracker(const AchievementTracker&) = delete;
  AchievementTracker& operator=(const AchievementTracker&) = delete;

  TrackerEvent& Progress() override { return m_progress; }
  TrackerEvent& Completed() override { return m_completed; }
  const std::shared_ptr<AchievementProgressRecord>& Record() const override { return m_record; }
  // Watches the counter (skipping its current value), adds the counter's disposal as the first
  // Completed handler, then creates the report handler.
  void Start() override;

  // The value of the record's counter; setting it acts as a report that produced that value.
  int32_t Count() const noexcept { return m_record->Counter.Value(); }
  void SetCount(int32_t value) { m_record->Counter.SetValue(value); }

 protected:
  // Each kind creates its report handler, bound to itself, and stores it as its Handler.
  virtual void CreateHandler() = 0;

 private:
  void OnCounterChanged(int32_t value);

  TrackerEvent m_progress;
  TrackerEvent m_completed;
  std::shared_ptr<AchievementProgressRecord> m_record;
  engine::rx::DisposablePtr m_counterSubscription;
};

template <class... Args>
class ReportTracker : public AchievementTracker {
 public:
  using HandlerType = std::function<void(Args...)>;
  using AchievementTracker::AchievementTracker;

  // The report handler; empty until Start.
  const HandlerType& Handler() const noexcept { return m_handler; }

 protected:
  void SetHandler(HandlerType handler) { m_handler = std::move(handler); }

 private:
  HandlerType m_handler;
};

}  // namespace game
