#pragma once
// RankingStatus: the outcome every ranking operation reports. 0 and 1 count as success-or-nothing;
// 2 to 5 count as failure, and the result's payload is then empty.

#include <cstdint>

namespace game {

enum class RankingStatus : int32_t {
  None = 0,            // nothing done: no data, a service that does nothing, or no score to upload
  Success = 1,         // the operation completed
  Failed = 2,          // cancelled, an unexpected error, or the service reported failure
  TimedOut = 3,        // the store did not answer in time
  NotInitialized = 4,  // the service or the local ranking was used before its initialisation
  ReadError = 5,       // the online service failed while reading entries
};

// True for statuses 2 to 5.
constexpr bool IsFailure(RankingStatus status) noexcept { return static_cast<int32_t>(status) >= 2; }

}  // namespace game
