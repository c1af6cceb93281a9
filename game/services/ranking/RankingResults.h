#pragma once
// The three ranking results, each a status with a payload. The named constructors other than
// Success carry an empty payload (no list, the default entry); a default result is status 0 with an
// empty payload and counts as no failure.
//   RankingEntryResult    one category's own entry (the own-entry caches)
//   RankingEntriesResult  one category's top entries, or a whole own-entries fetch
//   RankingBoardResult    a whole top-entries fetch of one board, one element per online category

#include <optional>
#include <utility>
#include <vector>

#include "game/services/ranking/RankingEntry.h"
#include "game/services/ranking/RankingStatus.h"

namespace game {

// The shared shape: Derived names its payload accessor; an empty payload is Payload{}.
template <class Derived, class Payload>
class RankingResultBase {
 public:
  RankingResultBase() = default;
  RankingResultBase(RankingStatus status, Payload payload) : m_status(status), m_payload(std::move(payload)) {}

  RankingStatus Status() const noexcept { return m_status; }

  static Derived Success(Payload payload) { return Derived(RankingStatus::Success, std::move(payload)); }
  static Derived Failed() { return Derived(RankingStatus::Failed, Payload{}); }
  static Derived TimedOut() { return Derived(RankingStatus::TimedOut, Payload{}); }
  static Derived NotInitialized() { return Derived(RankingStatus::NotInitialized, Payload{}); }
  static Derived None() { return Derived(RankingStatus::None, Payload{}); }

 protected:
  const Payload& payload() const noexcept { return m_payload; }

 private:
  RankingStatus m_status = RankingStatus::None;
  Payload m_payload{};
};

class RankingEntryResult : public RankingResultBase<RankingEntryResult, RankingEntry> {
 public:
  using RankingResultBase::RankingResultBase;
  const RankingEntry& Entry() const noexcept { return payload(); }
};

// Entries is empty (nullopt) unless the status is 1; a successful list may hold no entries.
class RankingEntriesResult
    : public RankingResultBase<RankingEntriesResult, std::optional<std::vector<RankingEntry>>> {
 public:
  using RankingResultBase::RankingResultBase;
  // Status 1 always carries a list (Success({}) is an empty list, not an empty payload).
  static RankingEntriesResult Success(std::vector<RankingEntry> entries) {
    return RankingEntriesResult(RankingStatus::Success, std::move(entries));
  }
  const std::optional<std::vector<RankingEntry>>& Entries() const noexcept { return payload(); }
};

class RankingBoardResult
    : public RankingResultBase<RankingBoardResult, std::optional<std::vector<RankingEntriesResult>>> {
 public:
  using RankingResultBase::RankingResultBase;
  static RankingBoardResult Success(std::vector<RankingEntriesResult> categories) {
    return RankingBoardResult(RankingStatus::Success, std::move(categories));
  }
  const std::optional<std::vector<RankingEntriesResult>>& Categories() const noexcept { return payload(); }
};

}  // namespace game
