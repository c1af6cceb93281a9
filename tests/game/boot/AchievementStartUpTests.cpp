// Achievements across two starts of the shipped boot scene on one data folder: the first start
// makes every record, a play's end is reported in the in-play and result states' order and saved;
// the second start finds the counters, gives completed achievements no tracker, and the store
// stand-in holds the unlock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/services/achievements/AchievementDefinitions.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/achievements/SteamAchievementBackend.h"
#include "game/services/save/SaveManager.h"
#include "tests/game/services/save/SaveTestSupport.h"

namespace game {
namespace {

using engine::LogType;

constexpr size_t RecordCount = 28 + 11;
const std::string HorseTop = "top_obj_018";  // obj_018 is the Horse

// One start of the game on dir, run until the achievements are initialised.
struct Start {
  explicit Start(const std::filesystem::path& dir) {
    engine::Paths::SetDataDirOverride(dir);
    engine::SceneManager::LoadScene("scenes/boot");
    EXPECT_TRUE(world.StepUntil([] {
      const AchievementManager* m = AchievementManager::RawInstance();
      return m && m->IsInitialized();
    }));
    manager = AchievementManager::RawInstance();
  }
  int32_t Count(std::string_view id) const {
    const auto record = SaveManager::Instance().FindAchievementRecord(id);
    return record ? record->Counter.Value() : -1;
  }
  std::vector<std::string> TrackedIds() const {
    std::vector<std::string> ids;
    for (const auto& t : manager->Trackers()) ids.push_back(t->Record()->Id);
    return ids;
  }

  engine::testing::TestWorld world;
  AchievementManager* manager = nullptr;
};

TEST(AchievementStartUpTest, AReportedPlayIsKeptAcrossARestartAndItsUnlockReachesTheStore) {
  savetest::TempDir dir;
  {
    Start first(dir.Path());
    ASSERT_NE(first.manager, nullptr);
    ASSERT_EQ(SaveManager::Instance().GetAchievementRecords()->size(), RecordCount);
    ASSERT_EQ(first.manager->Trackers().size(), RecordCount);
    AchievementManager& m = *first.manager;
    // The in-play state: best chain, each merge into the top kind (signal, then its object), merges
    // past the top kind, the merge count; then the result state: result B, result A.
    m.ReportBestChain().Invoke(8);
    for (int i = 0; i < 2; ++i) {
      m.ReportTopKindMerge().Invoke();
      m.ReportTopKindObject().Invoke("obj_018");
    }
    m.ReportOverTopMerge().Invoke();
    m.ReportMergeCount().Invoke(12);
    m.ReportResultValueB().Invoke(2500);
    m.ReportResultValueA().Invoke(2500);
    EXPECT_EQ(m.RecentUnlocks(), (std::vector<std::string>{"ach_owl_chain", HorseTop, "ach_forest_bear", "ach_score_2000"}));
    SaveManager::Instance().Save();
    first.world.StepSeconds(1.5f);  // the save's flush and the unlock's store call
    EXPECT_EQ(first.world.CountLogs(LogType::Error), 0);
    EXPECT_TRUE(first.world.HasLog(LogType::Log, std::string(SteamAchievementBackend::UnlockedText) + HorseTop));
  }
  const auto stats = savetest::ReadFile(dir.Path() / "data" / "store" / "stats.json");
  ASSERT_TRUE(stats.has_value());
  EXPECT_NE(stats->find("\"" + HorseTop + "\": true"), std::string::npos) << *stats;

  Start second(dir.Path());
  ASSERT_NE(second.manager, nullptr);
  EXPECT_EQ(SaveManager::Instance().GetAchievementRecords()->size(), RecordCount);
  const std::vector<std::pair<std::string, int32_t>> counts{
      {HorseTop, 1},           {"ach_forest_bear", 1},   {"ach_owl_chain", 8},   {"ach_chain_collector", 8},
      {"ach_top_kind_10", 2},  {"ach_first_merges", 12}, {"ach_merge_master", 12}, {"ach_total_score", 2500},
      {"ach_score_2000", 2500}, {"ach_score_5000", 2500}, {"ach_calm_play", 0},    {"top_obj_001", 0}};
  for (const auto& [id, count] : counts) EXPECT_EQ(second.Count(id), count) << id;
  const auto tracked = second.TrackedIds();
  EXPECT_EQ(tracked.size(), RecordCount - 4);
  for (const std::string& id : {HorseTop, std::string("ach_forest_bear"), std::string("ach_owl_chain"), std::string("ach_score_2000")}) {
    EXPECT_EQ(std::count(tracked.begin(), tracked.end(), id), 0) << id << " is complete";
  }
  second.world.Step(3);
  EXPECT_TRUE(second.world.HasLog(LogType::Log, std::string(SteamAchievementBackend::AlreadyUnlockedText) + HorseTop))
      << "the complete built-in achievement was sent again, and the store already had it";
}

}  // namespace
}  // namespace game
