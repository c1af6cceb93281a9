#pragma once
// The converted results of the store's three leaderboard calls. The fields past the base are filled
// only when Success is true; otherwise they keep their zero values.
//   LeaderboardHandle          a find: Success means the board was found
//   LeaderboardDownloadResult  a download: the entries handle and how many entries came
//   LeaderboardUploadResult    an upload: the whole result structure, Success when it was accepted

#include <cstdint>
#include <string>

#include "engine/steamworks/SteamTypes.h"
#include "game/services/ranking/IRankingUploadResult.h"
#include "game/services/ranking/SteamCallResultBase.h"

namespace game {

class LeaderboardHandle : public SteamCallResultBase<engine::steamworks::SteamLeaderboard_t> {
 public:
  LeaderboardHandle() : SteamCallResultBase(false) {}
  // When found, reads the board's name, entry count and sort method; a failure there is logged
  // and the handle reads as not found.
  LeaderboardHandle(engine::steamworks::SteamLeaderboard_t board, bool found);

  std::string Name;
  int32_t EntryCount = 0;
  int32_t SortMethod = 0;
};

class LeaderboardDownloadResult : public SteamCallResultBase<engine::steamworks::SteamLeaderboardEntries_t> {
 public:
  LeaderboardDownloadResult() : SteamCallResultBase(false) {}
  LeaderboardDownloadResult(const engine::steamworks::LeaderboardScoresDownloaded_t& result, bool success);

  int32_t Count = 0;
};

class LeaderboardUploadResult final : public SteamCallResultBase<engine::steamworks::LeaderboardScoreUploaded_t>,
                                      public IRankingUploadResult {
 public:
  LeaderboardUploadResult() : SteamCallResultBase(false) {}
  LeaderboardUploadResult(const engine::steamworks::LeaderboardScoreUploaded_t& result, bool success);

  int32_t Score() const override { return m_score; }
  int32_t PreviousGlobalRank() const override { return m_previousGlobalRank; }
  int32_t NewGlobalRank() const override { return m_newGlobalRank; }

 private:
  int32_t m_score = 0;
  int32_t m_previousGlobalRank = 0;
  int32_t m_newGlobalRank = 0;
};

// The converters handed to the call-result awaiter.
LeaderboardHandle ToLeaderboardHandle(const engine::steamworks::LeaderboardFindResult_t& result, bool ioFailure);
LeaderboardDownloadResult ToDownloadResult(const engine::steamworks::LeaderboardScoresDownloaded_t& result,
                                           bool ioFailure);
LeaderboardUploadResult ToUploadResult(const engine::steamworks::LeaderboardScoreUploaded_t& result, bool ioFailure);

}  // namespace game
