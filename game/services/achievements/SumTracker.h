#pragma once
// The sum kinds: a report of v makes the count count + v (v may be zero or negative; 32-bit
// arithmetic that wraps, with no clamp at the target). SumTrackerA counts condition kind 5 (merges),
// SumTrackerB kind 6 (results), SumTrackerC kind 7 (each play's longest chain).

#include <cstdint>

#include "game/services/achievements/AchievementTracker.h"

namespace game {

namespace detail {
// count + value with 32-bit wrap-around instead of overflow.
inline int32_t WrappingSum(int32_t count, int32_t value) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(count) + static_cast<uint32_t>(value));
}
}  // namespace detail

class SumTrackerA final : public ReportTracker<int32_t> {
 public:
  using ReportTracker::ReportTracker;

 protected:
  void CreateHandler() override {
    SetHandler([this](int32_t value) { SetCount(detail::WrappingSum(Count(), value)); });
  }
};

class SumTrackerB final : public ReportTracker<int32_t> {
 public:
  using ReportTracker::ReportTracker;

 protected:
  void CreateHandler() override {
    SetHandler([this](int32_t value) { SetCount(detail::WrappingSum(Count(), value)); });
  }
};

class SumTrackerC final : public ReportTracker<int32_t> {
 public:
  using ReportTracker::ReportTracker;

 protected:
  void CreateHandler() override {
    SetHandler([this](int32_t value) { SetCount(detail::WrappingSum(Count(), value)); });
  }
};

}  // namespace game
