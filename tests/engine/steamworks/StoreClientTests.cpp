// The stand-in's call results, leaderboards, stats and fault switches, through the flat functions
// and the wrapper's call-result registration.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/steamworks/CallResult.h"
#include "engine/steamworks/SteamApi.h"
#include "engine/steamworks/SteamFriends.h"
#include "engine/steamworks/SteamRemoteStorage.h"
#include "engine/steamworks/SteamUser.h"
#include "engine/steamworks/SteamUserStats.h"
#include "engine/steamworks/SteamUtils.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/testing/TestWorld.h"

namespace engine::steamworks {
namespace {

namespace st = engine::steamworks::testing;
using engine::testing::TestWorld;

// Exercises the store client through its flat Steam functions and reads back its internal state
// through the testing functions. Asynchronous calls return a handle; a CallResult registered for
// that handle receives the answer once a later frame has been stepped and the callbacks pumped,
// which the fixture's helpers wrap into one blocking-style call. The app description, faults and
// environment are set through the testing namespace, with the app and environment set before
// SteamAPI_Init. Several tests shut the client down and start it again to see what was written to
// disk.
constexpr CSteamID Me = 76561197960266729ull;

// Three boards cover the sort cases: High is descending and already holds a tie at 300, Fast is
// ascending and starts without entries, and Empty names no sort method. One player name contains
// markup so that a test can check it comes back unaltered.
Json TestApp() {
  return Json::parse(R"({
    "app_id": 777,
    "achievements": ["ACH_A"],
    "stats": ["STAT_A"],
    "leaderboards": [
      {"name": "High", "sort_method": 2, "entries": [
        {"user_id": 11, "name": "Ann", "score": 500, "details": [1, 2, 3]},
        {"user_id": 12, "name": "<b>Bo</b>", "score": 300},
        {"user_id": 13, "name": "Cy", "score": 300}]},
      {"name": "Fast", "sort_method": 1},
      {"name": "Empty"}]
  })");
}

// Runs each test against a freshly started client. The world is a member, so it exists before
// SetUp and outlives TearDown.
class StoreClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The app must be in place before Init, which seeds the boards from it. If Init fails, the
    // fatal assertion keeps the test body from running.
    st::SetApp(TestApp());
    ASSERT_TRUE(SteamAPI_Init());
  }
  void TearDown() override { SteamAPI_Shutdown(); }

  // One frame, then the wrapper's pump (as the client host runs it).
  void Frame() {
    world.Step();
    // The step has to come first: pumping without a new frame delivers nothing for calls made in
    // the current one.
    SteamCallbacks::RunFrame();
  }

  // Turns a call handle into a plain value by running frames until the handler has fired. The bool
  // is the I/O failure flag. An empty result means that no answer came within maxFrames, which is
  // how the tests recognise a silent call.
  template <class T>
  std::optional<std::pair<T, bool>> Await(SteamAPICall_t call, int maxFrames = 10) {
    // Declared before the registration, so it is destroyed after it; the handler writes here by
    // reference.
    std::optional<std::pair<T, bool>> got;
    CallResult<T> registration;
    registration.Set(call, [&](T& r, bool io) { got = {r, io}; });
    for (int i = 0; i < maxFrames && !got; ++i) Frame();
    return got;
  }

  // Returns 0 both when no answer came and when the board was not found, so a test that must tell
  // these apart uses Await directly.
  SteamLeaderboard_t Find(const char* name) {
    auto r = Await<LeaderboardFindResult_t>(SteamAPI_ISteamUserStats_FindLeaderboard(name));
    return r && r->first.m_bLeaderboardFound ? r->first.m_hSteamLeaderboard : 0;
  }

  // Drops the I/O failure flag, and gives a value-initialised result if no answer came. Tests that
  // care about either case call Await themselves.
  LeaderboardScoreUploaded_t Upload(SteamLeaderboard_t board, int32_t score, ELeaderboardUploadScoreMethod method,
                                    std::vector<int32_t> details = {}) {
    auto r = Await<LeaderboardScoreUploaded_t>(SteamAPI_ISteamUserStats_UploadLeaderboardScore(
        board, method, score, details.data(), static_cast<int32_t>(details.size())));
    return r ? r->first : LeaderboardScoreUploaded_t{};
  }

  // Copies a finished download out of the client by its entries handle. Indexes start at 0 while
  // ranks start at 1, and the null buffer with count 0 leaves the details out.
  std::vector<LeaderboardEntry_t> Entries(const LeaderboardScoresDownloaded_t& d) {
    std::vector<LeaderboardEntry_t> out(static_cast<size_t>(d.m_cEntryCount));
    for (int32_t i = 0; i < d.m_cEntryCount; ++i) {
      EXPECT_TRUE(SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry(d.m_hSteamLeaderboardEntries, i,
                                                                         &out[static_cast<size_t>(i)], nullptr, 0));
    }
    return out;
  }

  TestWorld world;
};

TEST_F(StoreClientTest, ResultsComeInALaterFrameInCallOrderOnceEach) {
  std::vector<int> order;
  CallResult<LeaderboardFindResult_t> first, second, disposed;
  first.Set(SteamAPI_ISteamUserStats_FindLeaderboard("High"), [&](auto& r, bool) {
    order.push_back(1);
    EXPECT_EQ(r.m_bLeaderboardFound, 1);
  });
  second.Set(SteamAPI_ISteamUserStats_FindLeaderboard("Nope"), [&](auto& r, bool) {
    order.push_back(2);
    EXPECT_EQ(r.m_bLeaderboardFound, 0) << "an unknown board is not found";
  });
  disposed.Set(SteamAPI_ISteamUserStats_FindLeaderboard("High"), [&](auto&, bool) { order.push_back(3); });
  // Disposing drops only the registration. The call itself stays queued, so three results are
  // pending below, but the third handler never runs.
  disposed.Dispose();
  // Pumps without stepping the world, so this is still the frame in which the calls were made.
  SteamCallbacks::RunFrame();
  EXPECT_TRUE(order.empty()) << "never within the calling frame";
  EXPECT_EQ(st::PendingResults(), 3);
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(first.IsActive());
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2})) << "a handler runs once";
  // Registrations remove themselves once their result has been delivered, and the disposed one is
  // already gone.
  EXPECT_EQ(SteamCallbacks::RegisteredCount(), 0);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_FindLeaderboard"), 3);
}

TEST_F(StoreClientTest, BadArgumentsGiveTheInvalidHandle) {
  // One more than the 64 details an upload accepts; the same array is passed below with count 64
  // to show that the limit itself is allowed.
  const std::vector<int32_t> details(65, 1);
  EXPECT_EQ(SteamAPI_ISteamUserStats_FindLeaderboard(""), k_uAPICallInvalid);
  // No search has returned a handle 99, so the download is turned down at the call instead of
  // answering later.
  EXPECT_EQ(SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(99, k_ELeaderboardDataRequestGlobal, 1, 10),
            k_uAPICallInvalid);
  const SteamLeaderboard_t high = Find("High");
  ASSERT_NE(high, 0u);
  EXPECT_EQ(SteamAPI_ISteamUserStats_UploadLeaderboardScore(high, k_ELeaderboardUploadScoreMethodForceUpdate, 1,
                                                            details.data(), 65),
            k_uAPICallInvalid);
  EXPECT_NE(SteamAPI_ISteamUserStats_UploadLeaderboardScore(high, k_ELeaderboardUploadScoreMethodForceUpdate, 1,
                                                            details.data(), 64),
            k_uAPICallInvalid);
  // Registering the invalid handle registers nothing.
  CallResult<LeaderboardFindResult_t> none;
  none.Set(k_uAPICallInvalid, [](auto&, bool) { FAIL(); });
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(SteamCallbacks::RegisteredCount(), 0);
}

TEST_F(StoreClientTest, BoardsRankInSortOrderWithTiesByEarlierUpload) {
  const SteamLeaderboard_t high = Find("High");
  EXPECT_STREQ(SteamAPI_ISteamUserStats_GetLeaderboardName(high), "High");
  EXPECT_EQ(SteamAPI_ISteamUserStats_GetLeaderboardEntryCount(high), 3);
  EXPECT_EQ(SteamAPI_ISteamUserStats_GetLeaderboardSortMethod(high), 2);

  // Own entry before any upload: none.
  const CSteamID me = SteamAPI_ISteamUser_GetSteamID();
  ASSERT_EQ(me, Me);
  auto own = Await<LeaderboardScoresDownloaded_t>(SteamAPI_ISteamUserStats_DownloadLeaderboardEntriesForUsers(high, &me, 1));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->first.m_cEntryCount, 0);

  // A tie ranks after the earlier upload; method 1 keeps the better score, method 2 replaces it.
  LeaderboardScoreUploaded_t up = Upload(high, 300, k_ELeaderboardUploadScoreMethodKeepBest, {7, 8, 9});
  EXPECT_EQ(up.m_bSuccess, 1);
  // A previous rank of 0 means that the player had no entry before this upload.
  EXPECT_EQ(up.m_nGlobalRankPrevious, 0);
  // The board now reads 500, 300, 300, 300, with the new score behind both older ties.
  EXPECT_EQ(up.m_nGlobalRankNew, 4);
  // 100 is worse than the stored 300 on a descending board, so KeepBest leaves the entry alone.
  up = Upload(high, 100, k_ELeaderboardUploadScoreMethodKeepBest);
  EXPECT_EQ(up.m_bScoreChanged, 0);
  EXPECT_EQ(st::BoardEntries("High")[3].score, 300);
  // With 400 the order becomes 500, 400, 300, 300, which moves the player from rank 4 to rank 2.
  up = Upload(high, 400, k_ELeaderboardUploadScoreMethodForceUpdate);
  EXPECT_EQ(up.m_nGlobalRankPrevious, 4);
  EXPECT_EQ(up.m_nGlobalRankNew, 2);
  up = Upload(high, 50, k_ELeaderboardUploadScoreMethodForceUpdate, {4, 5, 6});
  EXPECT_EQ(up.m_bScoreChanged, 1);
  EXPECT_EQ(up.m_nGlobalRankNew, 4) << "method 2 replaces even a better score";

  // The entries download: global ranks, and the player's rank on the whole board.
  auto global = Await<LeaderboardScoresDownloaded_t>(
      SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(high, k_ELeaderboardDataRequestGlobal, 2, 3));
  ASSERT_TRUE(global);
  const auto entries = Entries(global->first);
  // The range 2 to 3 includes both ends. The player now holds 50 and is last, so rank 2 is back
  // with user 12.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].m_nGlobalRank, 2);
  EXPECT_EQ(entries[0].m_steamIDUser, 12u);
  EXPECT_STREQ(SteamAPI_ISteamFriends_GetFriendPersonaName(12), "<b>Bo</b>") << "other players' names unchanged";
  own = Await<LeaderboardScoresDownloaded_t>(SteamAPI_ISteamUserStats_DownloadLeaderboardEntriesForUsers(high, &me, 1));
  ASSERT_EQ(own->first.m_cEntryCount, 1);
  LeaderboardEntry_t entry;
  int32_t details[3] = {0, 0, 0};
  ASSERT_TRUE(SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry(own->first.m_hSteamLeaderboardEntries, 0, &entry,
                                                                     details, 3));
  // The download asked for a single user, but the rank is still the place on the whole board and
  // not 1.
  EXPECT_EQ(entry.m_nGlobalRank, 4);
  EXPECT_EQ(entry.m_nScore, 50);
  // The details sent with the last upload came back, so a forced update replaces them together
  // with the score.
  EXPECT_EQ(details[2], 6);
  EXPECT_STREQ(SteamAPI_ISteamFriends_GetFriendPersonaName(me), "Player");

  // The boards persist in leaderboards.json.
  SteamAPI_Shutdown();
  ASSERT_TRUE(SteamAPI_Init());
  // Three seeded entries plus the player's own: after the restart the board comes from disk, not
  // from the app description again.
  ASSERT_EQ(st::BoardEntries("High").size(), 4u);
  EXPECT_EQ(st::BoardEntries("High")[3].user, Me);
}

TEST_F(StoreClientTest, AscendingBoardsPutTheLowestFirst) {
  const SteamLeaderboard_t fast = Find("Fast");
  EXPECT_EQ(Upload(fast, 90, k_ELeaderboardUploadScoreMethodKeepBest).m_nGlobalRankNew, 1);
  EXPECT_EQ(Upload(fast, 80, k_ELeaderboardUploadScoreMethodKeepBest).m_bScoreChanged, 1) << "lower is better";
  // On this ascending board 95 is worse than the stored 80, so KeepBest changes nothing.
  EXPECT_EQ(Upload(fast, 95, k_ELeaderboardUploadScoreMethodKeepBest).m_bScoreChanged, 0);
  EXPECT_EQ(st::BoardEntries("Fast")[0].score, 80);
}

TEST_F(StoreClientTest, EachLeaderboardSwitchReachesItsCaller) {
  struct Case {
    const char* faults;
    bool ioFailure;
    bool found;
  };
  // An I/O failure reaches the handler with its flag set, while a refusal arrives as a normal
  // answer that says not found. The missing-board switch affects just the board it names, so
  // naming another one leaves High findable.
  for (const Case& c : {Case{"find=io-fail", true, false}, Case{"find=refuse", false, false},
                        Case{"missing-board:High", false, false}, Case{"missing-board:Other", false, true}}) {
    SCOPED_TRACE(c.faults);
    st::SetFaults(c.faults);
    auto r = Await<LeaderboardFindResult_t>(SteamAPI_ISteamUserStats_FindLeaderboard("High"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->second, c.ioFailure);
    EXPECT_EQ(r->first.m_bLeaderboardFound != 0, c.found);
  }
  st::SetFaults("");
  // The handle has to be fetched while searching works, since the next switches silence it.
  const SteamLeaderboard_t high = Find("High");

  st::SetFaults("find=silent,download=silent,upload=silent");
  // The counter may already be above zero, so only the growth caused by the three calls below is
  // compared.
  const int before = st::SilentCalls();
  // Thirty frames without an answer make Await return an empty result.
  EXPECT_FALSE(Await<LeaderboardFindResult_t>(SteamAPI_ISteamUserStats_FindLeaderboard("High"), 30));
  EXPECT_FALSE(Await<LeaderboardScoresDownloaded_t>(
      SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(high, k_ELeaderboardDataRequestGlobal, 1, 5), 30));
  EXPECT_FALSE(Await<LeaderboardScoreUploaded_t>(
      SteamAPI_ISteamUserStats_UploadLeaderboardScore(high, k_ELeaderboardUploadScoreMethodForceUpdate, 1, nullptr, 0), 30));
  EXPECT_EQ(st::SilentCalls(), before + 3);
  EXPECT_EQ(st::BoardEntries("High").size(), 3u) << "a silent upload changes nothing";

  st::SetFaults("download=io-fail,upload=refuse");
  auto d = Await<LeaderboardScoresDownloaded_t>(
      SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(high, k_ELeaderboardDataRequestGlobal, 1, 5));
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->second);
  EXPECT_EQ(Upload(high, 999, k_ELeaderboardUploadScoreMethodForceUpdate).m_bSuccess, 0);
  st::SetFaults("upload=io-fail,download=refuse");
  // Uses Await because the Upload helper would throw away the I/O flag that is being checked.
  auto io = Await<LeaderboardScoreUploaded_t>(
      SteamAPI_ISteamUserStats_UploadLeaderboardScore(high, k_ELeaderboardUploadScoreMethodForceUpdate, 1, nullptr, 0));
  EXPECT_TRUE(io->second);
  d = Await<LeaderboardScoresDownloaded_t>(
      SteamAPI_ISteamUserStats_DownloadLeaderboardEntries(high, k_ELeaderboardDataRequestGlobal, 1, 5));
  EXPECT_FALSE(d->second);
  EXPECT_EQ(d->first.m_cEntryCount, 0) << "a refused download has no entries";
  // Neither the refused upload of 999 nor the one with the I/O failure reached the board.
  EXPECT_EQ(st::BoardEntries("High").size(), 3u);
}

TEST_F(StoreClientTest, DelaySwitchesMakeResultsLate) {
  // The first form delays results in general, the second only those of the find call; both must
  // give the same timing here.
  for (const char* faults : {"delay:5", "find=delay:5"}) {
    SCOPED_TRACE(faults);
    st::SetFaults(faults);
    int frames = 0;
    bool got = false;
    CallResult<LeaderboardFindResult_t> r;
    r.Set(SteamAPI_ISteamUserStats_FindLeaderboard("High"), [&](auto&, bool) { got = true; });
    // The cap of 20 frames ends the loop even if the result never arrives.
    while (!got && frames < 20) {
      Frame();
      ++frames;
    }
    // Without a delay the answer comes with the first Frame, so five extra frames make six.
    EXPECT_EQ(frames, 6) << "five frames later than the next";
  }
}

TEST_F(StoreClientTest, StatsAndAchievementsWithTheirSwitches) {
  // Starts as true so that the later successful read has to write false for the check to pass.
  bool achieved = true;
  EXPECT_FALSE(SteamAPI_ISteamUserStats_GetAchievement("ACH_A", &achieved)) << "not before the stats were requested";
  EXPECT_FALSE(SteamAPI_ISteamUserStats_StoreStats());
  EXPECT_TRUE(SteamAPI_ISteamUserStats_RequestCurrentStats());
  EXPECT_TRUE(SteamAPI_ISteamUserStats_GetAchievement("ACH_A", &achieved));
  EXPECT_FALSE(achieved);
  EXPECT_FALSE(SteamAPI_ISteamUserStats_GetAchievement("ACH_UNKNOWN", &achieved));
  EXPECT_FALSE(SteamAPI_ISteamUserStats_SetStatInt32("STAT_UNKNOWN", 1));
  EXPECT_TRUE(SteamAPI_ISteamUserStats_SetAchievement("ACH_A"));
  EXPECT_TRUE(SteamAPI_ISteamUserStats_SetStatInt32("STAT_A", 5));
  ASSERT_TRUE(SteamAPI_ISteamUserStats_StoreStats());
  // Restarting drops what was held in memory, so the values checked next must come from the file.
  SteamAPI_Shutdown();
  ASSERT_TRUE(SteamAPI_Init());
  EXPECT_EQ(st::Achieved("ACH_A"), true) << "stats.json keeps what StoreStats wrote";
  EXPECT_EQ(st::Stat("STAT_A"), 5);
  // The new session has to request its stats again before achievements can be read. This request
  // also explains why, in the first row below, reading still works although a further request is
  // refused.
  ASSERT_TRUE(SteamAPI_ISteamUserStats_RequestCurrentStats());

  struct Case {
    const char* faults;
    bool request, get, set, stat, store;
  };
  // Each row switches off one operation and expects the other four to keep working.
  for (const Case& c : {Case{"stats-refused", false, true, true, true, true},
                        Case{"achievement-get=fail", true, false, true, true, true},
                        Case{"achievement-set=fail", true, true, false, true, true},
                        Case{"stat-set=fail", true, true, true, false, true},
                        Case{"stats-store=fail", true, true, true, true, false}}) {
    SCOPED_TRACE(c.faults);
    st::SetFaults(c.faults);
    EXPECT_EQ(SteamAPI_ISteamUserStats_RequestCurrentStats(), c.request);
    EXPECT_EQ(SteamAPI_ISteamUserStats_GetAchievement("ACH_A", &achieved), c.get);
    EXPECT_EQ(SteamAPI_ISteamUserStats_SetAchievement("ACH_A"), c.set);
    EXPECT_EQ(SteamAPI_ISteamUserStats_SetStatInt32("STAT_A", 3), c.stat);
    EXPECT_EQ(SteamAPI_ISteamUserStats_StoreStats(), c.store);
  }
}

TEST(StoreClientSetUp, ConfigEnvironmentAndDefaults) {
  TestWorld world;
  // Defaults: persona "Player", the locale's language among the eleven, else english.
  struct Locale {
    std::map<std::string, std::string> env;
    const char* language;
  };
  // The rows show the precedence LC_ALL, then LC_MESSAGES, then LANG. Chinese is split by region,
  // TW against CN, and both an unlisted language such as nl_NL and the plain C locale fall back to
  // english.
  for (const Locale& l : {Locale{{}, "english"}, Locale{{{"LANG", "ja_JP.UTF-8"}}, "japanese"},
                          Locale{{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, "french"},
                          Locale{{{"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "de_DE"}}, "tchinese"},
                          Locale{{{"LANG", "zh_CN.UTF-8"}}, "schinese"}, Locale{{{"LANG", "ko_KR"}}, "koreana"},
                          Locale{{{"LANG", "nl_NL"}}, "english"}, Locale{{{"LANG", "C"}}, "english"}}) {
    // The environment is replaced before each Init, and the Shutdown at the end of the pass lets
    // the next row start anew.
    st::SetEnvironment(l.env);
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_STREQ(SteamAPI_ISteamUtils_GetSteamUILanguage(), l.language);
    EXPECT_STREQ(SteamAPI_ISteamFriends_GetPersonaName(), "Player");
    EXPECT_FALSE(SteamAPI_ISteamUtils_IsSteamRunningOnSteamDeck());
    SteamAPI_Shutdown();
  }
  // config.json sets the player; its faults give way to THROWMERGE_STORE_FAULTS.
  std::filesystem::create_directories(st::StoreDirectory());
  // The temporary stream closes at the end of this statement, so the file is complete before Init
  // reads it.
  std::ofstream(st::StoreDirectory() / "config.json")
      << R"({"user_id": 42, "persona_name": "Tester", "ui_language": "german", "on_deck": true, "faults": ["read=fail"]})";
  st::SetEnvironment({});
  ASSERT_TRUE(SteamAPI_Init());
  EXPECT_EQ(SteamAPI_ISteamUser_GetSteamID(), 42u);
  EXPECT_STREQ(SteamAPI_ISteamFriends_GetPersonaName(), "Tester");
  EXPECT_STREQ(SteamAPI_ISteamUtils_GetSteamUILanguage(), "german");
  EXPECT_TRUE(SteamAPI_ISteamUtils_IsSteamRunningOnSteamDeck());
  EXPECT_EQ(st::ActiveFaults(), std::vector<std::string>{"read=fail"});
  SteamAPI_Shutdown();
  st::SetEnvironment({{"THROWMERGE_STORE_FAULTS", "offline"}});
  // The offline switch makes Init itself fail, so no Shutdown follows before the next start.
  EXPECT_FALSE(SteamAPI_Init());
  // The space after the comma is tolerated, and the unknown name is left out of the active list
  // and reported in a single error.
  st::SetEnvironment({{"THROWMERGE_STORE_FAULTS", "write=fail, bogus"}});
  ASSERT_TRUE(SteamAPI_Init());
  EXPECT_EQ(st::ActiveFaults(), std::vector<std::string>{"write=fail"}) << "the environment replaces the file's list";
  EXPECT_EQ(world.CountLogs(LogType::Error), 1);
  EXPECT_TRUE(world.HasLog(LogType::Error, "'bogus'"));
  EXPECT_TRUE(world.HasLog(LogType::Error, "stats-refused")) << "the error lists the known switches";
  SteamAPI_Shutdown();
}

TEST(StoreClientSetUp, ATestWorldIgnoresTheProcessEnvironment) {
  ::setenv("THROWMERGE_STORE_FAULTS", "offline", 1);
  {
    // With the process variable set to offline, Init could only succeed if the client does not
    // look at it. The inner scope ends this world before the variable is removed.
    TestWorld world;
    EXPECT_TRUE(SteamAPI_Init());
    EXPECT_TRUE(st::ActiveFaults().empty());
    SteamAPI_Shutdown();
  }
  ::unsetenv("THROWMERGE_STORE_FAULTS");
}

TEST(StoreClientSetUp, UnreadableDataFilesAreKeptAsideAndNeverOverwritten) {
  TestWorld world;
  st::SetApp(TestApp());
  const auto dir = st::StoreDirectory();
  std::filesystem::create_directories(dir);
  // All three files are broken before Init, which must still succeed and carry on without their
  // contents.
  for (const char* name : {"leaderboards.json", "stats.json", "config.json"}) {
    std::ofstream(dir / name) << "{ not json";
  }
  ASSERT_TRUE(SteamAPI_Init());
  EXPECT_EQ(st::BoardEntries("High").size(), 3u) << "the app's boards seed a fresh leaderboards.json";
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // The marker in the name picks out the files that were set aside, and their text must be
    // exactly what was written above.
    if (name.find(".unreadable-") != std::string::npos) {
      ++aside;
      std::ifstream in(e.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text, "{ not json") << name;
    }
  }
  EXPECT_EQ(aside, 3);
  // One error for each broken file.
  EXPECT_EQ(world.CountLogs(LogType::Error), 3);
  EXPECT_TRUE(world.HasLog(LogType::Error, "leaderboards.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "leaderboards.json")) << "created only when written";
  SteamAPI_Shutdown();
}

}  // namespace
}  // namespace engine::steamworks
