// The tracker kinds' counting rules and events, the handler list they report through, and the
// catalogue of built-in achievements.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/steamworks/SteamApi.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/testing/TestWorld.h"
#include "game/services/achievements/AchievementDefinitions.h"
#include "game/services/achievements/EventCountTrackerC.h"
#include "game/services/achievements/HandlerList.h"
#include "game/services/achievements/MatchCountTracker.h"
#include "game/services/achievements/MaxValueTracker.h"
#include "game/services/achievements/SumTracker.h"
#include "game/services/achievements/ZeroValueCountTracker.h"

namespace game {
namespace {

using engine::LogType;
using engine::testing::TestWorld;

// The count is put in before a tracker sees the record, so a test can begin partway, at 5 of 10
// for example, or at the edge of the integer range.
std::shared_ptr<AchievementProgressRecord> MakeRecord(int32_t count, int32_t target) {
  auto record = std::make_shared<AchievementProgressRecord>();
  record->Id = "test";
  record->Counter.SetValue(count);
  record->Target = target;
  return record;
}

// A started tracker whose events are written down as "P<count>" and "C<count>".
template <class Kind, class... Extra>
struct Watched {
  // Both handlers capture this and also use it as their owner key, so a Watched has to stay where
  // it was built. A copy or a move would leave the handlers writing into the old object.
  explicit Watched(int32_t count, int32_t target, Extra... extra) : tracker(MakeRecord(count, target), extra...) {
    tracker.Start();
    // The count is read while the event is being raised, so "P7" also shows that the counter
    // already held 7 when the subscribers were called.
    tracker.Progress().Add(this, [this](IAchievementTracker& t) { events.push_back("P" + std::to_string(t.Record()->Counter.Value())); });
    tracker.Completed().Add(this, [this](IAchievementTracker& t) { events.push_back("C" + std::to_string(t.Record()->Counter.Value())); });
  }
  Kind tracker;
  std::vector<std::string> events;
};

TEST(AchievementTrackerTest, AMaximumTakesOnlyValuesAtLeastTheCount) {
  Watched<MaxValueTrackerA> w(5, 10);
  // One tracker takes the reports in order, so each count builds on the one before: 3 leaves 5 in
  // place, 7 replaces it below the target, and 12 is kept whole instead of being cut to the target
  // of 10.
  const std::vector<std::pair<int32_t, int32_t>> reportsAndCounts{{5, 5}, {3, 5}, {7, 7}, {12, 12}};
  for (const auto& [report, count] : reportsAndCounts) {
    w.tracker.Handler()(report);
    EXPECT_EQ(w.tracker.Count(), count) << "after a report of " << report;
  }
  EXPECT_EQ(w.events, (std::vector<std::string>{"P7", "C12"})) << "5 and 3 raise nothing";
}

TEST(AchievementTrackerTest, SumsAndCountsFollowTheirRules) {
  // Each run builds its own tracker and returns a copy of its events, so no case inherits a count
  // from another and the list outlives the tracker.
  struct Case {
    std::string name;
    std::function<std::vector<std::string>()> run;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases{
      {"a sum at 4 given -6 then 0", [] {
         Watched<SumTrackerA> w(4, 10);
         // A sum takes negative reports too: 4 - 6 = -2, raised as progress. The 0 that follows
         // changes nothing, so it adds no second event.
         w.tracker.Handler()(-6);
         EXPECT_EQ(w.tracker.Count(), -2);
         w.tracker.Handler()(0);
         return w.events;
       }, {"P-2"}},
      {"sums B and C add the same way", [] {
         Watched<SumTrackerB> b(0, 10);
         Watched<SumTrackerC> c(0, 10);
         b.tracker.Handler()(3);
         c.tracker.Handler()(4);
         return std::vector<std::string>{b.events[0], c.events[0]};
       }, {"P3", "P4"}},
      {"a sum wraps at the 32-bit limit", [] {
         // INT32_MAX + 1 becomes INT32_MIN. That is far below the target, so the report counts as
         // progress and not as completion.
         Watched<SumTrackerA> w(INT32_MAX, INT32_MAX);
         w.tracker.Handler()(1);
         return w.events;
       }, {"P" + std::to_string(INT32_MIN)}},
      {"zero-value counts 0 and -3, not 1", [] {
         Watched<ZeroValueCountTracker> w(0, 10);
         // The reports 0 and -3 take the count to 1 and then 2. The 1 between them neither counts
         // nor raises an event.
         for (int32_t v : {0, 1, -3}) w.tracker.Handler()(v);
         return w.events;
       }, {"P1", "P2"}},
      {"an event count adds one per report", [] {
         Watched<EventCountTrackerC> w(0, 2);
         // The first pair of parentheses fetches the handler and the second calls it, as this
         // kind's reports carry no value. The second report reaches the target of 2, which gives
         // C2 in place of P2, not in addition to it.
         w.tracker.Handler()();
         w.tracker.Handler()();
         return w.events;
       }, {"P1", "C2"}},
      {"a second maximum kind", [] {
         Watched<MaxValueTrackerB> w(0, 8);
         w.tracker.Handler()(9);
         return w.events;
       }, {"C9"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.events) << c.name;
}

TEST(AchievementTrackerTest, AJumpPastTheTargetCompletesOnceAndNothingIsRaisedAfter) {
  Watched<SumTrackerA> w(1, 10);
  bool disposedFirst = false;
  // The address of the flag serves as a separate owner key, and this handler joins after the
  // tracker has started. What it reads therefore shows whether the counter was disposed before
  // later subscribers had their turn.
  w.tracker.Completed().Add(&disposedFirst, [&](IAchievementTracker& t) { disposedFirst = t.Record()->Counter.IsDisposed(); });
  w.tracker.Handler()(1000);
  // Reports still change the count after completion, but silently: 1 + 1000 = 1001 completes, then
  // 1001 - 2000 = -999 and -999 + 5 = -994.
  w.tracker.Handler()(-2000);
  w.tracker.Handler()(5);
  EXPECT_EQ(w.events, (std::vector<std::string>{"C1001"}));
  EXPECT_TRUE(disposedFirst) << "the tracker's own completion handler ran before later subscribers";
  EXPECT_EQ(w.tracker.Record()->Counter.Value(), -994) << "a disposed counter still holds its value";
}

TEST(AchievementTrackerTest, AMatchCountsExactTextsAndATargetOfOneCompletesOnTheFirst) {
  Watched<MatchCountTracker, std::string> w(0, 1, "obj_001");
  // Other case, a near miss and the empty text leave the count at 0. The first exact match
  // completes the target of 1, and the second one raises nothing more.
  for (std::string_view text : {"OBJ_001", "obj_01", "", "obj_001", "obj_001"}) w.tracker.Handler()(text);
  EXPECT_EQ(w.events, (std::vector<std::string>{"C1"}));
  EXPECT_EQ(w.tracker.MatchText(), "obj_001");
}

TEST(AchievementTrackerTest, SettingTheCountActsAsAReport) {
  Watched<MaxValueTrackerA> reported(5, 10);
  Watched<MaxValueTrackerA> set(5, 10);
  reported.tracker.Handler()(7);
  set.tracker.SetCount(7);
  reported.tracker.Handler()(11);
  set.tracker.SetCount(11);
  EXPECT_EQ(set.events, reported.events);
  // The literal list is needed beside the comparison, because two trackers that both raised
  // nothing would also be equal.
  EXPECT_EQ(set.events, (std::vector<std::string>{"P7", "C11"}));
}

TEST(AchievementTrackerTest, ANullRecordIsRefused) {
  EXPECT_THROW(SumTrackerA(nullptr), engine::ArgumentNullException);
}

TEST(HandlerListTest, InvokesASnapshotAndRemovesByOwner) {
  HandlerList<int> list;
  EXPECT_TRUE(list.IsEmpty());
  std::vector<std::string> seen;
  int a = 0, b = 0, c = 0;
  // This handler removes itself and then goes on using its captures, so Invoke has to run a copy
  // that outlives the removal from the list.
  list.Add(&a, [&](int v) {
    seen.push_back("a" + std::to_string(v));
    list.Remove(&a);
    list.Remove(&b);  // removed during the invocation: still called in this one
    list.Add(&c, [&](int w) { seen.push_back("c" + std::to_string(w)); });
  });
  list.Add(&b, [&](int v) { seen.push_back("b" + std::to_string(v)); });
  // The first call works on the snapshot a, b and gives a1 and b1, while c, added during it, has
  // to wait. By the second call the list holds c alone, which gives c2.
  list.Invoke(1);
  list.Invoke(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "c2"}));
  EXPECT_EQ(list.Count(), 1);
  list.Remove(&a);  // not there: nothing changes
  list.Remove(&c);
  EXPECT_TRUE(list.IsEmpty());
  list.Invoke(3);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(AchievementDefinitionsTest, TwentyEightDistinctIdsShareOneStat) {
  const auto& ids = AchievementDefinitions::Ids();
  // The numbers run from 001 to 020 and from 022 to 029, which is 20 + 8 = 28. Number 021 is
  // absent, so from index 20 on an id's number is its index plus 2.
  ASSERT_EQ(ids.size(), 28u);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 28u);
  EXPECT_EQ(ids.front(), "top_obj_001");
  EXPECT_EQ(ids[19], "top_obj_020");
  EXPECT_EQ(ids[20], "top_obj_022");
  EXPECT_EQ(ids.back(), "top_obj_029");
  ASSERT_EQ(AchievementDefinitions::StatNames().size(), 28u);
  for (const std::string& id : ids) EXPECT_EQ(AchievementDefinitions::StatNames().at(id), AchievementDefinitions::StatName);
}

TEST(AchievementDefinitionsTest, AStatNameIsFoundOnlyForABuiltInId) {
  TestWorld world;
  // The text starts out filled so that a failed lookup can be seen to clear it, not merely to
  // leave it alone.
  std::string stat = "left over";
  EXPECT_TRUE(AchievementDefinitions::TryGetStatName("top_obj_017", stat));
  EXPECT_EQ(stat, AchievementDefinitions::StatName);
  EXPECT_EQ(world.CountLogs(LogType::Warning), 0);

  for (const std::string unknown : {"TOP_OBJ_017", "ach_score_2000", ""}) {
    world.ClearLogs();
    stat = "left over";
    EXPECT_FALSE(AchievementDefinitions::TryGetStatName(unknown, stat)) << unknown;
    EXPECT_EQ(stat, "");
    const auto logs = world.Logs();
    ASSERT_EQ(logs.size(), 1u) << unknown;
    EXPECT_EQ(logs[0].type, LogType::Warning);
    EXPECT_EQ(logs[0].text, std::string(AchievementDefinitions::NoStatWarning) + unknown) << "the fixed text, then the id";
  }
}

TEST(AchievementDefinitionsTest, TheStoreAppHasEveryBuiltInAchievementAndTheStat) {
  TestWorld world;
  ASSERT_TRUE(engine::steamworks::SteamAPI_Init());
  for (const std::string& id : AchievementDefinitions::Ids()) {
    // A present value only means that the store knows the id. Whether the achievement is unlocked
    // does not matter here.
    EXPECT_TRUE(engine::steamworks::testing::Achieved(id).has_value()) << id << " is not in content/store/app.json";
  }
  EXPECT_TRUE(engine::steamworks::testing::Stat(AchievementDefinitions::StatName).has_value());
}

}  // namespace
}  // namespace game
