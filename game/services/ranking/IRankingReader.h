#pragma once
// IRankingReader: reading a leaderboard by its full name. Expected failures come back as statuses;
// a time-out and a cancellation come back as errors.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/services/ranking/RankingEntry.h"
#include "game/services/ranking/RankingStatus.h"

namespace game {

// A top read: the status and, for status 1, the entries best first (possibly none).
using RankingTopRead = std::pair<RankingStatus, std::optional<std::vector<RankingEntry>>>;
// An own-entry read: the status and, for status 1, the player's entry (else the default entry).
using RankingOwnRead = std::pair<RankingStatus, RankingEntry>;

class IRankingReader {
 public:
  virtual ~IRankingReader() = default;
  virtual engine::Task<RankingTopRead> GetTopEntriesAsync(std::string leaderboardName,
                                                          engine::CancellationToken token) = 0;
  virtual engine::Task<RankingOwnRead> GetOwnEntryAsync(std::string leaderboardName,
                                                        engine::CancellationToken token) = 0;
};

}  // namespace game
