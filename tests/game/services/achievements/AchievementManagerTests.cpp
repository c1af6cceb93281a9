// The achievement manager over the shipped master data (and small hand-made tables for the rows
// that count nothing): the records and trackers of a start, reports on each channel, unlocks sent
// to the store stand-in, saved records, and the release of the trackers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "game/services/achievements/AchievementConditionKinds.h"
#include "game/services/achievements/AchievementDefinitions.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/achievements/MatchCountTracker.h"
#include "game/services/achievements/SteamAchievementBackend.h"
#include "game/services/achievements/SumTracker.h"
#include "game/services/save/SaveManager.h"
#include "game/services/steam/SteamClientHost.h"
#include "game/services/steam/SteamStatus.h"
#include "tests/game/masterdata/MasterTestRows.h"

namespace game {
namespace {

namespace st = engine::steamworks::testing;
using engine::LogType;

// Follows reports through the achievement manager: a channel calls its trackers, a tracker changes
// the counter of its saved record, and a completed record goes to the recent list and, for
// built-in ids, to the store. SetUp readies the store client, the saved data and the master data,
// in that order. Initialize then makes the records and trackers, so saved records or other tables
// must be in place before it. Counters and the list change at once, but store calls need a few
// frames, hence StepForTheStore before they are checked.
constexpr int ShippedRows = 11;

class AchievementManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SteamClientHost::Initialized());
    SteamStatus::Setup();
    ASSERT_TRUE(SteamStatus::IsReady());
    engine::Task<> load = SaveManager::Instance().LoadAsync({});
    ASSERT_TRUE(world.StepUntil([&] { return load.IsCompleted(); }));
    ASSERT_EQ(load.Status(), engine::TaskStatus::Succeeded);
    MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey);
    // Warnings logged while loading would otherwise count in the tests that expect none or exactly
    // one.
    world.ClearLogs();
  }
  // Made on first use, so a test can change the saved data or the tables before the component
  // exists.
  AchievementManager& Manager() {
    if (!manager) manager = engine::GameObject::Create("Achievements")->AddComponent<AchievementManager>();
    return *manager;
  }
  void Initialize() {
    engine::Task<> init = Manager().InitializeAsync();
    ASSERT_TRUE(init.IsCompleted()) << "the initialisation completes at once";
    // Throws if the initialisation failed, so a failure does not pass as a completed task.
    init.GetResult();
  }
  static SaveManager& Save() { return SaveManager::Instance(); }
  static std::shared_ptr<AchievementProgressRecord> Record(std::string_view id) { return Save().FindAchievementRecord(id); }
  // Call before Initialize, which takes over a record already saved under the id. The record is
  // not sent as a stat, and with the default flag its completion goes to the store.
  static void PutSaved(std::string id, int32_t count, int32_t target, bool noPlatformReport = false) {
    auto record = std::make_shared<AchievementProgressRecord>();
    record->Id = std::move(id);
    record->Counter.SetValue(count);
    record->Target = target;
    record->NoPlatformReport = noPlatformReport;
    Save().PutAchievementRecord(record);
  }
  // Ids in tracker order: the built-in ones first, then those of the master rows. Needs a manager
  // that already exists.
  std::vector<std::string> TrackedIds() const {
    std::vector<std::string> ids;
    for (const auto& t : manager->Trackers()) ids.push_back(t->Record()->Id);
    return ids;
  }
  // Steps until the unlocks started so far have reached the store (they wait for the stats a frame).
  void StepForTheStore() { world.Step(3); }

  engine::testing::TestWorld world;
  AchievementManager* manager = nullptr;
};

TEST_F(AchievementManagerTest, AFirstStartMakesEveryRecordAndATrackerPerUnfinishedAchievement) {
  Initialize();
  const auto& records = *Save().GetAchievementRecords();
  // 28 built-in records and 11 from rows, 39 in all.
  ASSERT_EQ(records.size(), 28u + ShippedRows);
  for (size_t n = 0; n < 28; ++n) {
    const auto& r = records[n];
    EXPECT_EQ(r->Id, AchievementDefinitions::Ids()[n]);
    EXPECT_EQ(r->Counter.Value(), 0);
    EXPECT_EQ(r->Target, 1);
    EXPECT_FALSE(r->ReportAsStat);
    EXPECT_FALSE(r->NoPlatformReport);
  }
  const auto ach = Record("ach_total_score");
  ASSERT_NE(ach, nullptr);
  EXPECT_EQ(ach->Target, 100000);
  // Records from master rows carry this flag, which keeps their progress away from the store.
  EXPECT_TRUE(ach->NoPlatformReport);
  EXPECT_EQ(Manager().MasterRecordFactories().Count(), ShippedRows);

  ASSERT_EQ(Manager().Trackers().size(), 28u + ShippedRows);
  for (size_t n = 0; n < 28; ++n) {
    const auto* match = dynamic_cast<const MatchCountTracker*>(Manager().Trackers()[n].get());
    ASSERT_NE(match, nullptr);
    EXPECT_EQ("top_" + match->MatchText(), AchievementDefinitions::Ids()[n]) << "built-in id n matches its object";
    // The same pointer, not an equal copy: what the tracker counts is in the saved data without
    // being written back.
    EXPECT_EQ(match->Record(), records[n]) << "the tracker counts in the saved object itself";
  }
  // The channel of each kind: 28 + 2 object rows, 2 best results, max and sum of chains, 2 merge
  // sums and the no-merge play, the top-kind merges, the summed results.
  EXPECT_EQ(Manager().ReportTopKindObject().Count(), 30);
  // With the 30 above, the channel counts add up to 30 + 2 + 2 + 3 + 1 + 1 = 39, the number of
  // trackers.
  EXPECT_EQ(Manager().ReportResultValueA().Count(), 2);
  EXPECT_EQ(Manager().ReportBestChain().Count(), 2);
  EXPECT_EQ(Manager().ReportMergeCount().Count(), 3);
  EXPECT_EQ(Manager().ReportTopKindMerge().Count(), 1);
  EXPECT_EQ(Manager().ReportResultValueB().Count(), 1);
  EXPECT_TRUE(Manager().ReportUnusedSignal().IsEmpty());
  EXPECT_TRUE(Manager().ReportOverTopMerge().IsEmpty());
  EXPECT_EQ(world.CountLogs(LogType::Warning), 0);
  StepForTheStore();
  // Sending an unlock includes this call, so a count of zero shows that none was started.
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_GetAchievement"), 0) << "nothing complete, nothing sent";
}

TEST_F(AchievementManagerTest, AMergeIntoTheTopKindWithABuiltInObjectUnlocksItOnce) {
  Initialize();
  const std::string id = AchievementDefinitions::Ids()[0];  // obj_001, the Whale
  // Two trackers take this report: the built-in one completes at its target of 1 and leaves the
  // channel while the report is still being handed out, and the row's tracker must still get its
  // turn.
  Manager().ReportTopKindObject().Invoke("obj_001");
  EXPECT_EQ(Record(id)->Counter.Value(), 1);
  EXPECT_EQ(Manager().RecentUnlocks(), std::vector<std::string>{id});
  EXPECT_EQ(Record("ach_forest_moose")->Counter.Value(), 1) << "a later handler of the same report still ran";
  EXPECT_EQ(Manager().ReportTopKindObject().Count(), 29) << "the completed tracker left its channel";
  StepForTheStore();
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_SetAchievement"), 1);
  EXPECT_EQ(st::Achieved(id), true);
  EXPECT_TRUE(world.HasLog(LogType::Log, std::string(SteamAchievementBackend::UnlockedText) + id));

  Manager().ReportTopKindObject().Invoke("obj_001");
  Manager().ReportTopKindObject().Invoke("obj_021");  // no built-in or object_merge text
  StepForTheStore();
  // Still 1, since the tracker that would count the second report is gone. The row's record goes
  // from 1 to 2 with the repeated "obj_001"; "obj_021" adds nothing.
  EXPECT_EQ(Record(id)->Counter.Value(), 1);
  EXPECT_EQ(Record("ach_forest_moose")->Counter.Value(), 2);
  EXPECT_EQ(Manager().RecentUnlocks().size(), 1u);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_SetAchievement"), 1);
  EXPECT_EQ(Save().GetAchievementRecords()->size(), 28u + ShippedRows) << "stored records are the same objects";
}

TEST_F(AchievementManagerTest, MasterAchievementsReachTheSavedDataAndTheListButNotTheStore) {
  Initialize();
  Manager().ReportResultValueA().Invoke(2500);
  // A play without merges completes the calm play, while the merge sums gain 0 and stay
  // unfinished.
  Manager().ReportMergeCount().Invoke(0);
  Manager().ReportBestChain().Invoke(9);
  Manager().ReportResultValueB().Invoke(2500);
  Manager().ReportTopKindMerge().Invoke();
  // In the order of the reports that completed them. The last two reports only add progress.
  EXPECT_EQ(Manager().RecentUnlocks(), (std::vector<std::string>{"ach_score_2000", "ach_calm_play", "ach_owl_chain"}));
  EXPECT_EQ(Record("ach_score_2000")->Counter.Value(), 2500);
  // The same 2500 is kept as the best result of a row it does not complete.
  EXPECT_EQ(Record("ach_score_5000")->Counter.Value(), 2500);
  EXPECT_EQ(Record("ach_chain_collector")->Counter.Value(), 9) << "the longest chain is summed";
  EXPECT_EQ(Record("ach_total_score")->Counter.Value(), 2500);
  EXPECT_EQ(Record("ach_top_kind_10")->Counter.Value(), 1);
  EXPECT_EQ(Record("ach_first_merges")->Counter.Value(), 0);
  StepForTheStore();
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_GetAchievement"), 0);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_SetStatInt32"), 0);

  Manager().ClearRecentUnlocks();
  EXPECT_TRUE(Manager().RecentUnlocks().empty());
  // The list is handed out by reference, so an entry from outside lands in the manager's own list
  // and is cleared with the rest.
  Manager().RecentUnlocks().push_back("ach_forest_bear");  // as a front-end state adds one
  Manager().ClearRecentUnlocks();
  EXPECT_TRUE(Manager().RecentUnlocks().empty());
}

TEST_F(AchievementManagerTest, SavedRecordsKeepTheirTargetAndACompleteBuiltInOneIsSentAgain) {
  const std::string done = AchievementDefinitions::Ids()[2];
  PutSaved(done, 1, 1);
  // The saved target wins over the row: with 1 of 2 counted, a single merge completes it, where a
  // target of 10 would need nine more.
  PutSaved("ach_top_kind_10", 1, 2, true);  // the row now says 10
  Initialize();
  // 39 less the finished one, which gets no tracker. The other saved record is unfinished and
  // keeps its own.
  EXPECT_EQ(Manager().Trackers().size(), 28u + ShippedRows - 1);
  const auto ids = TrackedIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), done), 0);
  EXPECT_EQ(Record("ach_top_kind_10")->Target, 2);
  // Still 39, because the two saved records are used in place and not added a second time.
  EXPECT_EQ(Save().GetAchievementRecords()->size(), 28u + ShippedRows);

  StepForTheStore();
  // A record found complete at the start is sent again, which covers an unlock that had not
  // reached the store in an earlier run.
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_GetAchievement"), 1) << "one re-sent unlock";
  EXPECT_EQ(st::Achieved(done), true);

  Manager().ReportTopKindMerge().Invoke();
  EXPECT_EQ(Manager().RecentUnlocks(), std::vector<std::string>{"ach_top_kind_10"}) << "complete at its saved target";
}

TEST_F(AchievementManagerTest, ARecordReportedAsAStatSendsEveryChangeAndItsCompletionAsTheStat) {
  const std::string id = AchievementDefinitions::Ids()[4];  // obj_005
  auto saved = std::make_shared<AchievementProgressRecord>();
  saved->Id = id;
  // A target of 2 separates progress from completion: the first report sends 1 and unlocks
  // nothing, the second sends 2 and puts the id on the recent list.
  saved->Target = 2;
  saved->ReportAsStat = true;
  Save().PutAchievementRecord(saved);
  Initialize();
  Manager().ReportTopKindObject().Invoke("obj_005");
  StepForTheStore();
  EXPECT_EQ(st::Stat(AchievementDefinitions::StatName), 1);
  EXPECT_TRUE(Manager().RecentUnlocks().empty());
  Manager().ReportTopKindObject().Invoke("obj_005");
  StepForTheStore();
  EXPECT_EQ(st::Stat(AchievementDefinitions::StatName), 2);
  EXPECT_EQ(Manager().RecentUnlocks(), std::vector<std::string>{id});
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_GetAchievement"), 0) << "no unlock";
}

TEST_F(AchievementManagerTest, RowsThatCountNothingGetARecordButNoTracker) {
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>({testing::MakeObject("obj_001", true, "Whale")});
  // Four ways to count nothing: a target of 0, a kind whose letters differ only in case, no kind,
  // and an object name the table lacks. Only the last row can be followed by a tracker.
  builder.Append<AchievementMaster>({AchievementMaster("a_done", "obj_001", "", "max_result", 0, InternedString::None()),
                                     AchievementMaster("b_unknown", "obj_001", "", "Max_Result", 5, InternedString::None()),
                                     AchievementMaster("c_none", "obj_001", "", InternedString::None(), 5, InternedString::None()),
                                     AchievementMaster("d_unicorn", "obj_001", "", "object_merge", 1, "Unicorn"),
                                     AchievementMaster("e_whale", "obj_001", "", "object_merge", 1, "Whale")});
  MasterDataStore::Instance().Load(builder.Build());
  Initialize();
  EXPECT_EQ(Save().GetAchievementRecords()->size(), 28u + 5u);
  EXPECT_EQ(TrackedIds().back(), "e_whale");
  // The 28 built-in trackers and the one for "e_whale".
  EXPECT_EQ(Manager().Trackers().size(), 29u);
  const auto logs = world.Logs();
  const auto warnings = std::count_if(logs.begin(), logs.end(), [](const engine::LogMessage& m) { return m.type == LogType::Warning; });
  // Only the unknown object name is warned about; the other three rows are passed over silently.
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(world.HasLog(LogType::Warning, "'d_unicorn'"));
  EXPECT_TRUE(world.HasLog(LogType::Warning, "'Unicorn'"));

  Manager().ReportTopKindObject().Invoke("obj_001");
  // One report completes both, the built-in tracker first because it was registered first.
  EXPECT_EQ(Manager().RecentUnlocks(), (std::vector<std::string>{AchievementDefinitions::Ids()[0], "e_whale"}));
  // Gives the built-in unlock its frames while the world still exists.
  StepForTheStore();
}

TEST_F(AchievementManagerTest, ATrackerOfNoChannelIsRefused) {
  // A kind no channel takes: a tracker type of its own.
  struct Stray final : ReportTracker<int32_t> {
    using ReportTracker::ReportTracker;
    void CreateHandler() override { SetHandler([](int32_t) {}); }
  };
  // The record is not put into the saved data; the refusal depends on the tracker's type alone.
  auto record = std::make_shared<AchievementProgressRecord>();
  Stray stray(record);
  stray.Start();
  EXPECT_THROW(Manager().Register(stray), engine::ArgumentException);
  EXPECT_THROW(Manager().Unregister(stray), engine::ArgumentException);
  // Default records exist for built-in ids only, so the id of a master row throws.
  EXPECT_THROW(AchievementManager::GetDefaultRecord("ach_score_2000"), engine::ArgumentException);
}

TEST_F(AchievementManagerTest, ReleasedTrackersLeaveTheirChannelsAndTheirCounters) {
  Initialize();
  const auto builtIn = Record(AchievementDefinitions::Ids()[5]);
  // A weak pointer, so the test does not keep the tracker alive; when it expires, the manager and
  // the channels have let go of it.
  const std::weak_ptr<IAchievementTracker> tracker = Manager().Trackers()[5];
  Manager().DisposeTrackers();
  EXPECT_TRUE(Manager().Trackers().empty());
  EXPECT_TRUE(Manager().MasterRecordFactories().IsEmpty());
  EXPECT_TRUE(Manager().ReportTopKindObject().IsEmpty());
  EXPECT_TRUE(Manager().ReportMergeCount().IsEmpty());
  EXPECT_TRUE(tracker.expired());
  // 1 is the target of a built-in record, so a handler left on the counter would add the id to the
  // recent list.
  builtIn->Counter.SetValue(1);  // no tracker watches the counter any more
  EXPECT_TRUE(Manager().RecentUnlocks().empty());
  Manager().DisposeTrackers();  // again: nothing
}

TEST_F(AchievementManagerTest, DestroyingTheComponentReleasesItsTrackers) {
  Initialize();
  // Taken before the destruction, after which the manager pointer must not be used.
  const std::weak_ptr<IAchievementTracker> tracker = Manager().Trackers().back();
  engine::Object::DestroyImmediate(manager->GetGameObject());
  EXPECT_TRUE(tracker.expired());
  EXPECT_EQ(AchievementManager::RawInstance(), nullptr);
  Record("ach_merge_master")->Counter.SetValue(5);  // no tracker watches the counter any more
}

// Outside the fixture, because its SetUp would load the saved data. The task completes at once all
// the same, and the error comes out when its result is read.
TEST(AchievementManagerStartTest, WithoutTheSavedDataTheInitialisationFails) {
  engine::testing::TestWorld world;
  auto* manager = engine::GameObject::Create("Achievements")->AddComponent<AchievementManager>();
  engine::Task<> init = manager->InitializeAsync();
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_THROW(init.GetResult(), engine::InvalidOperationException);
  EXPECT_FALSE(manager->IsInitialized());
}

TEST(ShippedAchievementsTest, EveryRowCountsSomethingAndRewardsAnObject) {
  engine::testing::TestWorld world;
  MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey);
  const auto& objects = MasterDataStore::ObjectTable();
  int rows = 0;
  for (const AchievementMaster& row : MasterDataStore::AchievementTable().All()) {
    ++rows;
    const std::string id = row.ID().ToString();
    // 0 is the answer for a kind that is not known. Such a row would get a record but no tracker,
    // and could not be completed by play.
    EXPECT_NE(AchievementConditionKinds::KindOf(row.type()), 0) << id;
    // A target of 0 would likewise leave the row without a tracker.
    EXPECT_GE(row.TargetCount(), 1) << id;
    EXPECT_NE(objects.FindById(row.RewardObjectId()), nullptr) << id;
    // A shared id would make a row and a built-in achievement use one saved record.
    EXPECT_FALSE(AchievementManager::DefaultRecordFactories().Find(id)) << id << " is also a built-in id";
    if (row.type() == AchievementConditionKinds::ObjectMerge) {
      bool named = false;
      // The parameter is compared with the object's name, not its id, so renaming an object
      // without changing the row breaks the match.
      for (const ObjectMaster& o : objects.All()) named = named || o.Name() == row.Parameter();
      EXPECT_TRUE(named) << id << " names no object";
    }
  }
  EXPECT_EQ(rows, ShippedRows);
  // Every built-in match text is an enabled object.
  for (const auto& entry : AchievementManager::TrackerFactories()) {
    // The empty record only serves to build a tracker whose text can be read. It is not saved, and
    // both go away with each pass.
    const auto tracker = entry.second(std::make_shared<AchievementProgressRecord>());
    // The cast to a reference throws if a factory makes another kind of tracker, which fails the
    // test.
    const auto& text = dynamic_cast<const MatchCountTracker&>(*tracker).MatchText();
    const ObjectMaster* object = objects.FindById(text);
    ASSERT_NE(object, nullptr) << text;
    EXPECT_TRUE(object->enable()) << text;
  }
}

}  // namespace
}  // namespace game
