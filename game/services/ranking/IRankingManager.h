#pragma once
// IRankingManager: the ranking manager as every flow state receives it. The three local operations
// read and write the local ranking (category 0 of the caches); the fetches and the upload talk to
// the online service and turn every outcome into a status (2 to 5: failure, empty payload).

#include <cstdint>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/services/ranking/IRankingBoard.h"
#include "game/services/ranking/RankingEntry.h"
#include "game/services/ranking/RankingResults.h"

namespace game {

class IRankingManager {
 public:
  virtual ~IRankingManager() = default;
  // The board's best local entry (rank 1), cached under key 0; the default entry when it has none.
  // RankingException before the local ranking's initialisation.
  virtual RankingEntry GetLocalBestEntry(const IRankingBoard& board) = 0;
  // The board's local entries ranked 1 to n, cached under key 0; status 0 when none, status 4
  // before the local ranking's initialisation.
  virtual RankingEntriesResult GetLocalTopEntries(const IRankingBoard& board) = 0;
  // Adds the score to the board's local list (see LocalRanking::TryAdd). RankingException before
  // the local ranking's initialisation; ArgumentOutOfRangeException for a board the manager lacks.
  virtual bool TryAddLocalScore(const IRankingBoard& board, int32_t score, int32_t extra) = 0;
  // The player's entry on each online category (in OnlineCategories order), cached.
  virtual engine::Task<RankingEntriesResult> FetchOwnEntriesAsync(const IRankingBoard& board,
                                                                  engine::CancellationToken token) = 0;
  // The top entries of each online category, cached.
  virtual engine::Task<RankingBoardResult> FetchTopEntriesAsync(const IRankingBoard& board,
                                                                engine::CancellationToken token) = 0;
  // Uploads the score with its details to each online category whose own entry (ownEntries[i], as
  // fetched before) scores lower; 0 without uploading when none does.
  virtual engine::Task<RankingStatus> UploadScoreAsync(const IRankingBoard& board, int32_t score,
                                                       std::vector<int32_t> details,
                                                       std::vector<RankingEntry> ownEntries,
                                                       engine::CancellationToken token) = 0;
};

}  // namespace game
