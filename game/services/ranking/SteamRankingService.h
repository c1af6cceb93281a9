#pragma once
// SteamRankingService: the online ranking service over the store's leaderboards, used when the
// store client has initialised. Its initialisation is the only place that sets up the store status
// (SteamStatus::Setup), so the player's stats are requested before the saved data loads; when the
// store is then not ready it throws SteamRankingException and stays uninitialised.
//
// Reads: the top read finds the board afresh every time and downloads global ranks 1 to 50 in the
// store's order; the own read and the upload use the cached board. Each entry's third score detail
// is its Extra, read into a fresh buffer of three details set to -1 (an entry with fewer details
// gets -1). Statuses: 1 success, 0 no own entry, 2 board not found or a failed download, 5 any
// other error of the top read (logged). A time-out or cancellation reaches the caller. An entry the
// store cannot read is left out of a top read (with a warning) and fails an own read (status 2).
// An upload the store refused still gives status 1 (logged as a warning); its result tells.
// Before a successful initialisation the top read gives 5 and the other two throw
// SteamRankingException. Names and details of other players are passed on unchanged.

#include <memory>

#include "engine/steamworks/SteamTypes.h"
#include "game/services/ranking/IRankingService.h"
#include "game/services/ranking/RankingServiceBase.h"
#include "game/services/ranking/SteamLeaderboardClient.h"

namespace game {

class SteamRankingService final : public RankingServiceBase, public IRankingService {
 public:
  // How many ranks a top read downloads.
  static constexpr int32_t TopCount = 50;
  // The details read back per entry; the last one is the entry's Extra.
  static constexpr int32_t DetailCount = 3;

  SteamRankingService() = default;

  // False when already initialised (the client and its cache stay). Otherwise sets up the store
  // status and, when the store is ready, takes the player's id and a new client; true. The token is
  // not used.
  engine::Task<bool> InitializeAsync(engine::CancellationToken token) override;
  engine::Task<RankingTopRead> GetTopEntriesAsync(std::string leaderboardName, engine::CancellationToken token) override;
  engine::Task<RankingOwnRead> GetOwnEntryAsync(std::string leaderboardName, engine::CancellationToken token) override;
  engine::Task<RankingUpload> UploadScoreAsync(std::string leaderboardName, int32_t score, std::vector<int32_t> details,
                                               engine::CancellationToken token) override;
  // Disposes the client and drops it; the service stays initialised.
  void Dispose() override;

  engine::steamworks::CSteamID SteamId() const noexcept { return m_steamId; }
  SteamLeaderboardClient* Client() const noexcept { return m_client.get(); }

  // A row of a downloaded entry: the user's name, global rank and score, and the given Extra.
  static RankingEntry ToRankingEntry(const engine::steamworks::LeaderboardEntry_t& entry, int32_t extra);

 private:
  std::shared_ptr<SteamLeaderboardClient> RequireClient() const;

  // Shared with pending calls, so a call that ends after Dispose finds its client.
  std::shared_ptr<SteamLeaderboardClient> m_client;
  engine::steamworks::CSteamID m_steamId = 0;
};

}  // namespace game
