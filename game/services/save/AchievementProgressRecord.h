#pragma once
// AchievementProgressRecord: the saved progress of one achievement: an observable counter and the
// count at which the achievement is complete. The counter is one object for the record's life, so
// subscriptions to it survive CopyFrom. Records are held by shared pointer and not copied.

#include <cstdint>
#include <string>

#include "engine/core/Reflector.h"
#include "engine/rx/ReactiveProperty.h"

namespace game {

struct AchievementProgressRecord {
  std::string Id;
  engine::rx::ReactiveProperty<int32_t> Counter{0};
  int32_t Target = 0;
  bool ReportAsStat = false;
  bool NoPlatformReport = false;

  AchievementProgressRecord() = default;
  AchievementProgressRecord(const AchievementProgressRecord&) = delete;
  AchievementProgressRecord& operator=(const AchievementProgressRecord&) = delete;

  // True when the counter has reached its target (a target of 0 is complete at once).
  bool IsCompleted() const noexcept { return Counter.Value() >= Target; }

  // Takes other's values: Id, the counter's value (a plain set: subscribers see a change), Target
  // and the two flags. The counter object stays.
  void CopyFrom(const AchievementProgressRecord& other) {
    Id = other.Id;
    Counter.SetValue(other.Counter.Value());
    Target = other.Target;
    ReportAsStat = other.ReportAsStat;
    NoPlatformReport = other.NoPlatformReport;
  }

  void Reflect(engine::Reflector& r) {
    r.Field("Id", Id);
    r.Field("Counter", Counter);
    r.Field("Target", Target);
    r.Field("ReportAsStat", ReportAsStat);
    r.Field("NoPlatformReport", NoPlatformReport);
  }
};

}  // namespace game
