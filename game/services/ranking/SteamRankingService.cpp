/*
 * Serves online ranking reads and uploads by chaining client calls: obtain the board, download or
 * upload, then map the outcome to a status. InitializeAsync creates the client that the other
 * operations need, and Dispose drops it. Each operation takes its own shared pointer before its
 * first wait, so the client outlives that operation. The top read's refresh also renews the cached
 * board that the own read and the upload look up.
 */
#include "game/services/ranking/SteamRankingService.h"

#include <algorithm>
#include <array>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/steamworks/SteamFriends.h"
#include "engine/steamworks/SteamUser.h"
#include "engine/steamworks/SteamUserStats.h"
#include "game/services/ranking/SteamRankingException.h"
#include "game/services/steam/SteamStatus.h"

namespace game {

namespace sw = engine::steamworks;

namespace {

constexpr const char* NotReadyMessage =
    "The store's stats are not available: the online rankings stay offline.";
constexpr const char* NotInitializedMessage = "The store's ranking service is not initialised.";

// Reads downloaded entry index; false when the store cannot read it.
bool ReadEntry(sw::SteamLeaderboardEntries_t entries, int32_t index, RankingEntry& row) {
  sw::LeaderboardEntry_t entry;
  std::array<int32_t, SteamRankingService::DetailCount> details;
  // Filled anew for each entry, because a buffer shared between rows could hand one player's third
  // detail to the next. With stored details 7 and 4 the buffer ends as 7, 4, -1, so Extra is -1.
  details.fill(-1);
  if (!sw::SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry(entries, index, &entry, details.data(),
                                                                  SteamRankingService::DetailCount)) {
    return false;
  }
  row = SteamRankingService::ToRankingEntry(entry, details[SteamRankingService::DetailCount - 1]);
  return true;
}

}  // namespace

RankingEntry SteamRankingService::ToRankingEntry(const sw::LeaderboardEntry_t& entry, int32_t extra) {
  // A null name becomes an empty one, since building a std::string from a null pointer is
  // undefined.
  const char* name = sw::SteamAPI_ISteamFriends_GetFriendPersonaName(entry.m_steamIDUser);
  return RankingEntry(name ? std::string(name) : std::string(), entry.m_nGlobalRank, entry.m_nScore, extra);
}

engine::Task<bool> SteamRankingService::InitializeAsync(engine::CancellationToken /*token*/) {
  if (IsInitialized()) co_return false;
  SteamStatus::Setup();
  // Readiness is tested only after Setup has run. The throw comes before any member changes, so a
  // failed initialisation can be tried again.
  if (!SteamStatus::IsReady()) throw SteamRankingException(NotReadyMessage);
  m_steamId = sw::SteamAPI_ISteamUser_GetSteamID();
  if (m_client) m_client->Dispose();
  m_client = std::make_shared<SteamLeaderboardClient>();
  SetInitialized(true);
  co_await engine::Task<>::CompletedTask();
  co_return true;
}

std::shared_ptr<SteamLeaderboardClient> SteamRankingService::RequireClient() const {
  // Tests the pointer and not the initialised flag, so the same error also comes after Dispose.
  if (!m_client) throw SteamRankingException(NotInitializedMessage);
  return m_client;
}

engine::Task<RankingTopRead> SteamRankingService::GetTopEntriesAsync(std::string leaderboardName,
                                                                    engine::CancellationToken token) {
  std::exception_ptr error;
  try {
    // Inside the try, so a missing client ends as ReadError here, whereas the other two operations
    // let the exception out.
    const std::shared_ptr<SteamLeaderboardClient> client = RequireClient();
    const LeaderboardHandle board = co_await client->RefreshLeaderboardAsync(leaderboardName, token);
    if (!board.Success) co_return RankingTopRead{RankingStatus::Failed, std::nullopt};
    const LeaderboardDownloadResult download = co_await client->DownloadGlobalEntriesAsync(board, 1, TopCount, token);
    if (!download.Success) co_return RankingTopRead{RankingStatus::Failed, std::nullopt};
    std::vector<RankingEntry> rows;
    // A negative count would turn into a huge size_t (-1 becomes the largest value) and make
    // reserve throw. The loop below simply does not run for it.
    rows.reserve(static_cast<size_t>(std::max(download.Count, 0)));
    for (int32_t i = 0; i < download.Count; ++i) {
      RankingEntry row;
      // Skipped entries leave no gap: with three entries and index 1 unreadable, the rows hold
      // entries 0 and 2. A row's rank therefore comes from the row itself, not from its position.
      if (ReadEntry(download.Value, i, row)) {
        rows.push_back(std::move(row));
      } else {
        engine::Log::Warning(
            fmt::format("SteamRankingService: entry {} of leaderboard {} could not be read; left out", i, leaderboardName));
      }
    }
    co_return RankingTopRead{RankingStatus::Success, std::move(rows)};
  } catch (const engine::OperationCanceledException&) {
    // These two handlers must stand before the catch-all, which would otherwise turn a
    // cancellation or time-out into ReadError.
    throw;
  } catch (const engine::TimeoutException&) {
    throw;
  } catch (...) {
    error = std::current_exception();
  }
  engine::Log::Exception(error);
  co_return RankingTopRead{RankingStatus::ReadError, std::nullopt};
}

engine::Task<RankingOwnRead> SteamRankingService::GetOwnEntryAsync(std::string leaderboardName,
                                                                  engine::CancellationToken token) {
  const std::shared_ptr<SteamLeaderboardClient> client = RequireClient();
  // Copied before the first wait, so the whole read uses one id even if the member changes
  // meanwhile.
  const sw::CSteamID user = m_steamId;
  const LeaderboardHandle board = co_await client->FindLeaderboardAsync(leaderboardName, token);
  if (!board.Success) {
    engine::Log::Info("SteamRankingService: no own entry without the leaderboard " + leaderboardName);
    co_return RankingOwnRead{RankingStatus::Failed, RankingEntry{}};
  }
  const LeaderboardDownloadResult download = co_await client->DownloadUserEntriesAsync(board, user, token);
  if (!download.Success) co_return RankingOwnRead{RankingStatus::Failed, RankingEntry{}};
  // Tested before reading index 0, so a player without an entry gets None and not the Failed of an
  // unreadable entry.
  if (download.Count == 0) co_return RankingOwnRead{RankingStatus::None, RankingEntry{}};
  RankingEntry row;
  if (!ReadEntry(download.Value, 0, row)) {
    engine::Log::Warning("SteamRankingService: the own entry on leaderboard " + leaderboardName + " could not be read");
    co_return RankingOwnRead{RankingStatus::Failed, RankingEntry{}};
  }
  co_return RankingOwnRead{RankingStatus::Success, std::move(row)};
}

engine::Task<RankingUpload> SteamRankingService::UploadScoreAsync(std::string leaderboardName, int32_t score,
                                                                 std::vector<int32_t> details,
                                                                 engine::CancellationToken token) {
  const std::shared_ptr<SteamLeaderboardClient> client = RequireClient();
  const LeaderboardHandle board = co_await client->FindLeaderboardAsync(leaderboardName, token);
  if (!board.Success) co_return RankingUpload{RankingStatus::Failed, nullptr};
  std::shared_ptr<LeaderboardUploadResult> result =
      co_await client->UploadLeaderboardScoreAsync(board, score, std::move(details), token);
  // The client returns null only for a board that was not found, which is ruled out above; the
  // pointer test still guards the dereference.
  if (result && !result->Success) {
    engine::Log::Warning("SteamRankingService: the store did not accept the score for leaderboard " + leaderboardName);
  }
  co_return RankingUpload{RankingStatus::Success, std::move(result)};
}

void SteamRankingService::Dispose() {
  if (!m_client) return;
  m_client->Dispose();
  // Drops only the service's reference. Operations still waiting hold their own, and the disposed
  // client is destroyed when the last of them ends.
  m_client.reset();
}

}  // namespace game
