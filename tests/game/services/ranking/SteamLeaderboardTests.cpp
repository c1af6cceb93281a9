// The store's leaderboard client and ranking service over the store stand-in, with the client host
// pumping: finding and caching boards, downloads and uploads, and the rows and statuses the service
// makes of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/services/ranking/SteamLeaderboardClient.h"
#include "game/services/ranking/SteamLocalRanking.h"
#include "game/services/ranking/SteamRankingException.h"
#include "game/services/ranking/SteamRankingService.h"
#include "game/services/steam/SteamClientHost.h"
#include "game/services/steam/SteamStatus.h"

namespace game {
namespace {

namespace st = engine::steamworks::testing;
using engine::Json;
using engine::LogType;
using engine::testing::TestWorld;

constexpr engine::steamworks::CSteamID Player = 76561197960000042;

// `count` entries of other players scoring 10000 down in steps of 10, detail 2 the rank; the player
// at rank `playerRank` (0: none).
Json Entries(int count, int playerRank = 0) {
  Json entries = Json::array();
  for (int rank = 1; rank <= count; ++rank) {
    // Ranks start at 1, so the default of 0 matches no row and the board is left without the
    // player.
    const bool player = rank == playerRank;
    // Rank 3, for example, gives P3 with score 9970 and details 6, 9, 3. The third detail alone
    // equals the rank, so reading another position as the extra value would show up in the
    // comparisons.
    entries.push_back({{"user_id", player ? Player : 76561198100000000ull + static_cast<uint64_t>(rank)},
                       {"name", player ? "Me" : fmt::format("P{}", rank)},
                       {"score", 10000 - 10 * rank},
                       {"details", {rank * 2, rank * 3, rank}}});
  }
  return entries;
}

class SteamLeaderboardTest : public ::testing::Test {
 protected:
  // Each board serves one case: Empty has no rows, Big has more than a top read returns, and Deep
  // puts the player at rank 120, far below the top. High and high differ in case alone, and Odd
  // has unusual names and a short detail list.
  void SetUp() override {
    Json boards = Json::array();
    boards.push_back({{"name", "Empty"}, {"sort_method", 2}});
    boards.push_back({{"name", "Big"}, {"sort_method", 2}, {"entries", Entries(80)}});
    boards.push_back({{"name", "Deep"}, {"sort_method", 2}, {"entries", Entries(130, 120)}});
    boards.push_back({{"name", "High"}, {"sort_method", 2}});
    boards.push_back({{"name", "high"}, {"sort_method", 2}});
    Json odd = Json::array();
    // This row has one detail and the next has three, which separates a missing extra value from a
    // real one.
    odd.push_back({{"user_id", 76561198200000001ull}, {"name", "<color=red>X</color>"}, {"score", 50}, {"details", {7}}});
    odd.push_back({{"user_id", 76561198200000002ull}, {"name", "さくら"}, {"score", 40}, {"details", {1, 2, 99}}});
    boards.push_back({{"name", "Odd"}, {"sort_method", 2}, {"entries", odd}});
    Json app = Json::object();
    app["app_id"] = 1u;
    app["leaderboards"] = boards;
    st::SetApp(app);
    st::SetUser(Player, "Me");
    ASSERT_TRUE(SteamClientHost::Initialized());
  }
  template <class T>
  T Run(engine::Task<T> task) {
    // EXPECT is used because ASSERT cannot leave a function that returns a value. A task that
    // ended with an error throws from GetResult, so the exception passes through Run to the test.
    EXPECT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 60));
    return task.GetResult();
  }
  // The first initialisation returns true; a repeated one returns false and so would fail here.
  void Initialise() { ASSERT_TRUE(Run(service.InitializeAsync({}))); }
  // The count keeps growing within a test, so the expectations are running totals.
  static int Finds() { return st::CallCount("SteamAPI_ISteamUserStats_FindLeaderboard"); }

  // The world is declared first, so it is still there while the service is destroyed.
  TestWorld world;
  SteamRankingService service;
};

TEST_F(SteamLeaderboardTest, TheClientFindsOnceRefreshesOnAskAndKeepsExactNames) {
  SteamLeaderboardClient client;
  EXPECT_EQ(client.Timeout->MaxSeconds(), 5.0);
  const LeaderboardHandle high = Run(client.FindLeaderboardAsync("High", {}));
  ASSERT_TRUE(high.Success);
  EXPECT_EQ(high.Name, "High");
  EXPECT_EQ(high.SortMethod, 2);
  EXPECT_EQ(Finds(), 1);
  // The second find returns a task that is already complete, with no world step, and the store's
  // count stays at 1.
  engine::Task<LeaderboardHandle> cached = client.FindLeaderboardAsync("High", {});
  ASSERT_TRUE(cached.IsCompleted()) << "from the cache at once";
  EXPECT_EQ(cached.GetResult().Value, high.Value);
  EXPECT_EQ(Finds(), 1);
  // A refresh goes to the store even for a cached board, which raises the count to 2.
  EXPECT_TRUE(Run(client.RefreshLeaderboardAsync("High", {})).Success);
  EXPECT_EQ(Finds(), 2);

  const LeaderboardHandle lower = Run(client.FindLeaderboardAsync("high", {}));
  EXPECT_NE(lower.Value, high.Value) << "names differing in case are two boards";
  ASSERT_NE(client.Cached("high"), nullptr);

  st::SetFaults("missing-board:High");
  // The failed refresh returns an unsuccessful handle and logs a warning, but it does not remove
  // the handle cached earlier; the find below still returns the old value.
  EXPECT_FALSE(Run(client.RefreshLeaderboardAsync("High", {})).Success);
  EXPECT_TRUE(world.HasLog(LogType::Warning, "High"));
  EXPECT_EQ(Run(client.FindLeaderboardAsync("High", {})).Value, high.Value) << "a found board stays cached";
  const LeaderboardHandle missing = Run(client.FindLeaderboardAsync("Nowhere", {}));
  EXPECT_FALSE(missing.Success);
  // A board that was not found is not cached.
  EXPECT_EQ(client.Cached("Nowhere"), nullptr);
  // An unsuccessful handle makes the upload return null without reaching the store, as the zero
  // count below confirms. Callers must check for null before they read the result.
  EXPECT_EQ(Run(client.UploadLeaderboardScoreAsync(missing, 5, {1, 2, 3}, {})), nullptr);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_UploadLeaderboardScore"), 0);
  // The call itself does not throw for an empty name. The error is stored in the task and comes
  // out of GetResult.
  engine::Task<LeaderboardHandle> unnamed = client.FindLeaderboardAsync("", {});
  EXPECT_THROW(unnamed.GetResult(), engine::ArgumentNullException);
  client.Dispose();
  EXPECT_EQ(client.Cached("high"), nullptr);
}

TEST_F(SteamLeaderboardTest, TheClientDownloadsAndForceUpdates) {
  SteamLeaderboardClient client;
  const LeaderboardHandle big = Run(client.FindLeaderboardAsync("Big", {}));
  EXPECT_EQ(big.EntryCount, 80);
  // Both ends of the range count, so 1 to 10 gives ten rows.
  const LeaderboardDownloadResult ten = Run(client.DownloadGlobalEntriesAsync(big, 1, 10, {}));
  EXPECT_TRUE(ten.Success);
  EXPECT_EQ(ten.Count, 10);
  st::SetFaults("download=io-fail");
  // An IO failure comes back as an unsuccessful result with a count of zero, not as an exception.
  const LeaderboardDownloadResult failed = Run(client.DownloadGlobalEntriesAsync(big, 1, 10, {}));
  EXPECT_FALSE(failed.Success);
  EXPECT_EQ(failed.Count, 0);
  st::SetFaults("");

  const LeaderboardHandle high = Run(client.FindLeaderboardAsync("High", {}));
  ASSERT_TRUE(Run(client.UploadLeaderboardScoreAsync(high, 900, {1, 2, 3}, {}))->Success);
  // The board already holds 900, so keeping the best score would leave that entry in place. The
  // forced update replaces both the score and the details.
  const std::shared_ptr<LeaderboardUploadResult> worse = Run(client.UploadLeaderboardScoreAsync(high, 100, {4, 5, 6}, {}));
  ASSERT_NE(worse, nullptr);
  EXPECT_TRUE(worse->Success);
  EXPECT_EQ(worse->Score(), 100);
  const auto entries = st::BoardEntries("High");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].score, 100) << "force update replaces even a better score";
  EXPECT_EQ(entries[0].details, (std::vector<int32_t>{4, 5, 6}));
}

TEST_F(SteamLeaderboardTest, TheServiceReadsTopAndOwnEntries) {
  Initialise();
  EXPECT_EQ(service.SteamId(), Player);
  // A board without rows is a success with an empty list, while an own read that finds no entry
  // gives None and a default entry. Both differ from Failed, which a missing board or a broken
  // download gives.
  const RankingTopRead empty = Run(service.GetTopEntriesAsync("Empty", {}));
  EXPECT_EQ(empty.first, RankingStatus::Success);
  ASSERT_TRUE(empty.second.has_value());
  EXPECT_TRUE(empty.second->empty());
  const RankingOwnRead none = Run(service.GetOwnEntryAsync("Empty", {}));
  EXPECT_EQ(none.first, RankingStatus::None);
  EXPECT_EQ(none.second, RankingEntry{});

  const RankingTopRead big = Run(service.GetTopEntriesAsync("Big", {}));
  ASSERT_EQ(big.first, RankingStatus::Success);
  // The board has 80 rows, but a top read stops at 50.
  ASSERT_EQ(big.second->size(), 50u);
  for (int i = 0; i < 50; ++i) {
    const RankingEntry& row = (*big.second)[static_cast<size_t>(i)];
    // The fields are name, rank, score and extra value. The first row is P1, 1, 9990, 1.
    EXPECT_EQ(row, (RankingEntry{fmt::format("P{}", i + 1), i + 1, 10000 - 10 * (i + 1), i + 1})) << i;
  }

  const RankingOwnRead deep = Run(service.GetOwnEntryAsync("Deep", {}));
  ASSERT_EQ(deep.first, RankingStatus::Success);
  // Rank 120 lies outside the 50 rows of a top read, so the own entry must be fetched separately.
  // Its score is 10000 - 10 * 120 = 8800.
  EXPECT_EQ(deep.second, (RankingEntry{"Me", 120, 10000 - 1200, 120}));

  const RankingTopRead odd = Run(service.GetTopEntriesAsync("Odd", {}));
  ASSERT_EQ(odd.second->size(), 2u);
  EXPECT_EQ((*odd.second)[0].Name, "<color=red>X</color>") << "names pass unchanged";
  EXPECT_EQ((*odd.second)[0].Extra, -1) << "fewer than three details: no object";
  EXPECT_EQ((*odd.second)[1].Name, "さくら");
  EXPECT_EQ((*odd.second)[1].Extra, 99);

  EXPECT_EQ(Run(service.GetTopEntriesAsync("Nowhere", {})).first, RankingStatus::Failed);
  EXPECT_EQ(Run(service.GetOwnEntryAsync("Nowhere", {})).first, RankingStatus::Failed);
  EXPECT_TRUE(world.HasLog(LogType::Log, "Nowhere"));
  st::SetFaults("download=io-fail");
  // The board itself is found here, so the failure comes from the download alone.
  EXPECT_EQ(Run(service.GetTopEntriesAsync("Big", {})).first, RankingStatus::Failed);
  EXPECT_EQ(Run(service.GetOwnEntryAsync("Deep", {})).first, RankingStatus::Failed);
}

TEST_F(SteamLeaderboardTest, TopReadsFindAfreshOwnReadsAndUploadsReuseTheBoard) {
  Initialise();
  Run(service.GetTopEntriesAsync("High", {}));
  Run(service.GetTopEntriesAsync("High", {}));
  // Each top read asks the store for the board again, even though the first has cached it: two
  // reads, two finds.
  EXPECT_EQ(Finds(), 2);
  Run(service.GetOwnEntryAsync("High", {}));
  const RankingUpload upload = Run(service.UploadScoreAsync("High", 321, {0, 0, 5}, {}));
  // Neither the own read nor the upload adds a find, as both take the cached board.
  EXPECT_EQ(Finds(), 2);
  ASSERT_EQ(upload.first, RankingStatus::Success);
  EXPECT_EQ(upload.second->Score(), 321);
  // The own read shows the score just uploaded, so only the board is reused, not its entries. The
  // extra value 5 is the third detail.
  EXPECT_EQ(Run(service.GetOwnEntryAsync("High", {})).second, (RankingEntry{"Me", 1, 321, 5}));

  st::SetFaults("upload=refuse");
  // The status says whether the store replied. Whether it took the score is told by Success in the
  // result, so a caller has to look at both.
  const RankingUpload refused = Run(service.UploadScoreAsync("High", 999, {0, 0, 1}, {}));
  EXPECT_EQ(refused.first, RankingStatus::Success) << "the store answered";
  EXPECT_FALSE(std::static_pointer_cast<LeaderboardUploadResult>(refused.second)->Success);
  EXPECT_TRUE(world.HasLog(LogType::Warning, "did not accept"));
  EXPECT_EQ(Run(service.UploadScoreAsync("Nowhere", 1, {}, {})).first, RankingStatus::Failed);

  st::SetFaults("find=silent");
  // A top read is used because it finds afresh; a call that takes the cached board would never
  // meet this fault.
  engine::Task<RankingTopRead> silent = service.GetTopEntriesAsync("High", {});
  world.StepSeconds(5.1f);
  ASSERT_TRUE(silent.IsCompleted());
  EXPECT_THROW(silent.GetResult(), engine::TimeoutException) << "a time-out reaches the caller";

  SteamLeaderboardClient* client = service.Client();
  // A second initialisation completes at once with false and keeps the same client, so boards
  // found earlier stay cached.
  engine::Task<bool> again = service.InitializeAsync({});
  EXPECT_FALSE(again.GetResult());
  EXPECT_EQ(service.Client(), client);
  EXPECT_NE(client->Cached("High"), nullptr) << "the second initialisation keeps the cache";
}

TEST_F(SteamLeaderboardTest, BeforeItsInitialisationTheServiceTouchesNoClient) {
  // Without a client the top read logs one exception and returns ReadError, whereas the own read
  // and the upload end their tasks with SteamRankingException. Callers need to handle both forms.
  EXPECT_EQ(Run(service.GetTopEntriesAsync("High", {})).first, RankingStatus::ReadError);
  EXPECT_EQ(world.CountLogs(LogType::Exception), 1);
  engine::Task<RankingOwnRead> own = service.GetOwnEntryAsync("High", {});
  EXPECT_THROW(own.GetResult(), SteamRankingException);
  engine::Task<RankingUpload> upload = service.UploadScoreAsync("High", 1, {}, {});
  EXPECT_THROW(upload.GetResult(), SteamRankingException);
  EXPECT_EQ(Finds(), 0);

  SteamLocalRanking local(10);
  EXPECT_EQ(local.GetPlayerName(), "") << "no stats requested yet";
  Initialise();
  EXPECT_EQ(local.GetPlayerName(), "Me");
  service.Dispose();
  EXPECT_EQ(service.Client(), nullptr);
  // Disposing drops the client but does not reset the initialised flag, so that flag does not
  // prove that a client exists.
  EXPECT_TRUE(service.IsInitialized());
}

}  // namespace
}  // namespace game
