/*
 * Answers ranking requests with status None and an empty payload whatever the arguments, so the
 * manager's loops over the online categories run to their end without a failure.
 */
#include "game/services/ranking/NullRankingService.h"

#include <memory>

namespace game {

engine::Task<bool> NullRankingService::InitializeAsync(engine::CancellationToken /*token*/) {
  // RankingManager::RequireOnline tests this flag; were it left false, the manager would report
  // fetches as NotInitialized (4) instead of letting them through.
  SetInitialized(true);
  co_await engine::Task<>::CompletedTask();
  co_return true;
}

engine::Task<RankingTopRead> NullRankingService::GetTopEntriesAsync(std::string /*leaderboardName*/,
                                                                    engine::CancellationToken /*token*/) {
  co_await engine::Task<>::CompletedTask();
  co_return RankingTopRead{RankingStatus::None, std::nullopt};
}

engine::Task<RankingOwnRead> NullRankingService::GetOwnEntryAsync(std::string /*leaderboardName*/,
                                                                  engine::CancellationToken /*token*/) {
  co_await engine::Task<>::CompletedTask();
  co_return RankingOwnRead{RankingStatus::None, RankingEntry{}};
}

engine::Task<RankingUpload> NullRankingService::UploadScoreAsync(std::string /*leaderboardName*/, int32_t /*score*/,
                                                                 std::vector<int32_t> /*details*/,
                                                                 engine::CancellationToken /*token*/) {
  co_await engine::Task<>::CompletedTask();
  // The result object is never null, so code that reads the second member gets -1 from Score().
  co_return RankingUpload{RankingStatus::None, std::make_shared<NullUploadResult>()};
}

}  // namespace game
