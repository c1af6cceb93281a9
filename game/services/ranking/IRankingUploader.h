#pragma once
// IRankingUploader: sending a score to a leaderboard by its full name. The details go to the board
// unchanged; the game sends three, the third being the object row index that the reads give back
// as the entry's Extra.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/services/ranking/IRankingUploadResult.h"
#include "game/services/ranking/RankingStatus.h"

namespace game {

using RankingUpload = std::pair<RankingStatus, std::shared_ptr<IRankingUploadResult>>;

class IRankingUploader {
 public:
  virtual ~IRankingUploader() = default;
  virtual engine::Task<RankingUpload> UploadScoreAsync(std::string leaderboardName, int32_t score,
                                                       std::vector<int32_t> details,
                                                       engine::CancellationToken token) = 0;
};

}  // namespace game
