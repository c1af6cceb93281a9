#pragma once
// NullRankingService: the online service used without a store client. Every read gives status 0
// with an empty payload and every upload status 0 with a NullUploadResult; nothing is read or sent.

#include "game/services/ranking/IRankingService.h"
#include "game/services/ranking/RankingServiceBase.h"

namespace game {

// The upload result of the service that does nothing: -1, 0, 0.
class NullUploadResult final : public IRankingUploadResult {
 public:
  int32_t Score() const override { return -1; }
  int32_t PreviousGlobalRank() const override { return 0; }
  int32_t NewGlobalRank() const override { return 0; }
};

class NullRankingService final : public RankingServiceBase, public IRankingService {
 public:
  NullRankingService() = default;
  // Marks the service initialised and completes with true.
  engine::Task<bool> InitializeAsync(engine::CancellationToken token) override;
  engine::Task<RankingTopRead> GetTopEntriesAsync(std::string leaderboardName, engine::CancellationToken token) override;
  engine::Task<RankingOwnRead> GetOwnEntryAsync(std::string leaderboardName, engine::CancellationToken token) override;
  engine::Task<RankingUpload> UploadScoreAsync(std::string leaderboardName, int32_t score, std::vector<int32_t> details,
                                               engine::CancellationToken token) override;
  void Dispose() override {}
};

}  // namespace game
