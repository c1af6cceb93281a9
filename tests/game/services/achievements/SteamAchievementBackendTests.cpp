// The store back end on the store stand-in: unlocks and progress, the store without stats or
// offline, and each failing call with its one log line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/steamworks/SteamUserStats.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/services/achievements/AchievementDefinitions.h"
#include "game/services/achievements/SteamAchievementBackend.h"
#include "game/services/steam/SteamClientHost.h"
#include "game/services/steam/SteamStatus.h"

namespace game {
namespace {

namespace st = engine::steamworks::testing;
namespace sw = engine::steamworks;
using engine::LogType;
using B = SteamAchievementBackend;

const std::string Id = "top_obj_007";
const std::string StatName(AchievementDefinitions::StatName);

class SteamAchievementBackendTest : public ::testing::Test {
 protected:
  // The client up with the player's stats, unless offline.
  void StartStore(std::string faults = "") {
    // Faults go in before the client is first asked for, so that "offline" can already affect its
    // start. In that case the next line returns and the status is never set up.
    if (!faults.empty()) st::SetFaults(faults);
    if (!SteamClientHost::Initialized()) return;
    SteamStatus::Setup();
    // Lines logged during start-up are dropped, so the tests count only what the back end's own
    // calls add.
    world.ClearLogs();
  }
  void Run(engine::Task<> task) {
    // A failed ASSERT leaves only this helper, not the test that called it. It also keeps
    // GetResult from being called on a task that is still running.
    ASSERT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 10));
    task.GetResult();  // never an error
  }
  std::vector<engine::LogMessage> BackendLines() const {
    std::vector<engine::LogMessage> lines;
    for (const auto& m : world.Logs()) {
      // Lines of the id lookup count as well, since reporting progress goes through it. Lines from
      // elsewhere, such as the status code's, are left out.
      if (m.text.starts_with("SteamAchievementBackend") || m.text.starts_with("AchievementDefinitions")) lines.push_back(m);
    }
    return lines;
  }
  void ExpectOneLine(LogType type, const std::string& text) const {
    const auto lines = BackendLines();
    // This has to be an ASSERT, because the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0].type, type);
    EXPECT_EQ(lines[0].text, text);
  }

  engine::testing::TestWorld world;
  B backend;
};

TEST_F(SteamAchievementBackendTest, AnUnlockSetsAndStoresTheAchievement) {
  StartStore();
  Run(backend.UnlockAsync(Id));
  // The value is optional, so comparing it with true fails both for a locked achievement and for
  // an id the store does not know.
  EXPECT_EQ(st::Achieved(Id), true);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_StoreStats"), 1);
  ExpectOneLine(LogType::Log, std::string(B::UnlockedText) + Id);
  const auto file = st::StoreDirectory() / "stats.json";
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SteamAchievementBackendTest, AnAchievementTheStoreAlreadyShowsIsNeitherSetNorStored) {
  StartStore();
  // The achievement is set directly and not stored. That is enough for the back end to find it
  // unlocked, and it keeps the count of store calls at 0.
  ASSERT_TRUE(sw::SteamAPI_ISteamUserStats_SetAchievement(Id.c_str()));
  Run(backend.UnlockAsync(Id));
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_SetAchievement"), 1) << "only the test's own";
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_StoreStats"), 0);
  ExpectOneLine(LogType::Log, std::string(B::AlreadyUnlockedText) + Id);
}

TEST_F(SteamAchievementBackendTest, OfflineOrWithoutStatsNothingIsCalledOrLogged) {
  StartStore("offline");
  ASSERT_FALSE(SteamClientHost::Initialized());
  engine::Task<> unlock = backend.UnlockAsync(Id);
  EXPECT_TRUE(unlock.IsCompleted()) << "no client: at once";
  // Run takes the task by value, so a named task has to be moved into it.
  Run(std::move(unlock));
  Run(backend.ReportProgressAsync(Id, 4));
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_GetAchievement"), 0);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_SetStatInt32"), 0);
  EXPECT_TRUE(BackendLines().empty());
}

TEST_F(SteamAchievementBackendTest, ProgressSetsTheOneStatToTheLastValue) {
  StartStore();
  Run(backend.ReportProgressAsync(Id, 5));
  Run(backend.ReportProgressAsync("top_obj_029", 3));
  // Both ids map to the same stat, so the later 3 replaces the 5 although it is lower and belongs
  // to another achievement. Each report is stored on its own, hence two store calls.
  EXPECT_EQ(st::Stat(StatName), 3);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_StoreStats"), 2);
  EXPECT_TRUE(BackendLines().empty()) << "a stored progress logs nothing";
}

TEST_F(SteamAchievementBackendTest, ProgressOfAnUnknownIdWarnsTwiceAndSendsNothing) {
  StartStore();
  Run(backend.ReportProgressAsync("ach_score_2000", 3));
  const auto lines = BackendLines();
  // The id lookup logs the first warning and the back end adds the second, with the id at its end.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].type, LogType::Warning);
  EXPECT_EQ(lines[1].type, LogType::Warning);
  EXPECT_EQ(lines[1].text, std::string(B::NoStatText) + "ach_score_2000");
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_SetStatInt32"), 0);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_StoreStats"), 0);
}

TEST_F(SteamAchievementBackendTest, EachFailingCallEndsWithItsOneLine) {
  struct Case {
    std::string faults;
    bool unlock;
    LogType type;
    std::string text;  // "" for no line
  };
  // The order matters. In the third case the achievement is set before the store call fails, and a
  // set alone makes a later unlock stop at "already unlocked", so only progress cases follow it.
  // The texts are compared whole, so the "stats-refused" line is expected without an id.
  const std::vector<Case> cases{
      {"achievement-get=fail", true, LogType::Error, std::string(B::UnlockReadFailedText) + Id},
      {"achievement-set=fail", true, LogType::Error, std::string(B::UnlockSetFailedText) + Id},
      {"stats-store=fail", true, LogType::Error, std::string(B::StoreFailedText) + Id},
      {"stats-store=fail", false, LogType::Error, std::string(B::StoreFailedText) + Id},
      {"stats-refused", false, LogType::Error, std::string(B::StoreFailedText)},
      {"stat-set=fail", false, LogType::Error, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faults + (c.unlock ? " unlock" : " progress"));
    StartStore();
    st::SetFaults(c.faults);  // after the stats arrived
    world.ClearLogs();
    Run(c.unlock ? backend.UnlockAsync(Id) : backend.ReportProgressAsync(Id, 2));
    if (c.text.empty()) {
      EXPECT_TRUE(BackendLines().empty());
    } else {
      ExpectOneLine(c.type, c.text);
    }
    // The faults are cleared so that the next pass starts the store without them.
    st::SetFaults("");
  }
}

TEST_F(SteamAchievementBackendTest, WhenTheStatsNeverArriveTheUnlockIsDroppedAfterTheWait) {
  // Here the refusal is in place before the stats are asked for, so they never become ready. In
  // the table above the same fault comes after they arrived and makes the store call fail instead.
  StartStore("stats-refused");
  ASSERT_FALSE(SteamStatus::IsReady());
  engine::Task<> unlock = backend.UnlockAsync(Id);
  // The unlock waits for the stats, and 10.5 seconds of stepped time outlast that wait. Run would
  // give up after its short bound, so the test steps the world itself.
  world.StepSeconds(10.5f);
  ASSERT_TRUE(unlock.IsCompleted());
  // Giving up counts as a normal end: reading the result must not throw.
  unlock.GetResult();
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_GetAchievement"), 0);
  EXPECT_TRUE(BackendLines().empty()) << "only the wait's own error";
}

}  // namespace
}  // namespace game
