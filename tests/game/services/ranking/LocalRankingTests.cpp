// The local ranking over the saved progress's two lists: where a score goes, what falls off, what
// a damaged file's lists become, and that the lists are the progress's own.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/steamworks/SteamApi.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/services/ranking/LocalRanking.h"
#include "game/services/save/SaveManager.h"
#include "game/services/steam/SteamStatus.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// Drops the extra value, so that the expected lists can be written as plain numbers.
std::vector<int> Scores(const std::vector<LocalRankingEntry>& list) {
  std::vector<int> scores;
  for (const LocalRankingEntry& e : list) scores.push_back(e.Score);
  return scores;
}

// Steps the world for at most 10 frames until the load is done. A failed ASSERT leaves only this
// helper and not the calling test, and it needs the void return type.
void Initialise(TestWorld& world, LocalRanking& ranking) {
  engine::Task<bool> init = ranking.InitializeAsync({});
  ASSERT_TRUE(world.StepUntil([&] { return init.IsCompleted(); }, 10));
  ASSERT_TRUE(init.GetResult());
}

TEST(LocalRankingTest, TryAddKeepsTheBestTenInOrder) {
  const std::vector<int> full{100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
  // The lists run from the highest score down. In the second case 55 goes in behind 60 and the
  // last 10 falls off; in the third the new 10 would stand behind its equal, in eleventh place, so
  // nothing is added.
  const struct Case {
    const char* name;
    std::vector<int> before;
    int score;
    bool added;
    std::vector<int> after;
  } cases[] = {
      {"empty list", {}, 5, true, {5}},
      {"55 in a full list", full, 55, true, {100, 90, 80, 70, 60, 55, 50, 40, 30, 20}},
      {"10 ties the last of a full list", full, 10, false, full},
      {"5 below a full list", full, 5, false, full},
      {"an equal score goes behind", {30, 20, 20, 10}, 20, true, {30, 20, 20, 20, 10}},
      {"nine higher: appended as the tenth", {100, 90, 80, 70, 60, 50, 40, 30, 20}, 1, true,
       {100, 90, 80, 70, 60, 50, 40, 30, 20, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    LocalRanking ranking(10);
    Initialise(world, ranking);
    auto& list = *ranking.EntriesA();
    // Fills the list directly and not through TryAdd, so the starting state does not depend on the
    // method under test. The rows must be given best first.
    for (size_t i = 0; i < c.before.size(); ++i) list.emplace_back(c.before[i], static_cast<int>(i));
    EXPECT_EQ(ranking.TryAdd(0, c.score, 77), c.added);
    EXPECT_EQ(Scores(ranking.GetEntries(0)), c.after);
    // Board 0 is list A and board 1 is list B, so a score added to one must not show in the other.
    EXPECT_TRUE(ranking.GetEntries(1).empty()) << "board 1 untouched";
  }
}

TEST(LocalRankingTest, TheListsAreTheSavedProgressesOwn) {
  TestWorld world;
  LocalRanking ranking(10);
  EXPECT_FALSE(ranking.IsInitialized());
  // Board 0 is a valid index, so the exception comes from the missing initialisation and not from
  // the range check tested further down.
  EXPECT_THROW(ranking.TryAdd(0, 1, 1), engine::InvalidOperationException);
  Initialise(world, ranking);
  EXPECT_TRUE(ranking.TryAdd(1, 300, 4));
  // This compares the pointers and not the contents: the ranking and the save manager must hold
  // the same list, or added scores would not reach the saved progress.
  EXPECT_EQ(ranking.EntriesB(), SaveManager::Instance().GetLocalRankingB());
  ASSERT_EQ(SaveManager::Instance().GetLocalRankingB()->size(), 1u);
  EXPECT_EQ(SaveManager::Instance().GetLocalRankingB()->front().Extra, 4);
  // The valid boards are 0 and 1; 2 and -1 test the index just past either end, once for reading
  // and once for adding.
  EXPECT_THROW(ranking.GetEntries(2), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(ranking.TryAdd(-1, 1, 1), engine::ArgumentOutOfRangeException);
  // No frame is stepped here, so the second call has to be complete when it returns.
  engine::Task<bool> again = ranking.InitializeAsync({});
  ASSERT_TRUE(again.IsCompleted()) << "already initialised: true at once";
  EXPECT_TRUE(again.GetResult());
  ranking.Dispose();
  EXPECT_FALSE(ranking.IsInitialized());
  // Dispose lets go of the ranking's pointer to the list, so EntriesA must not be dereferenced
  // afterwards.
  EXPECT_EQ(ranking.EntriesA(), nullptr);
}

TEST(LocalRankingTest, ADamagedFilesListsAreSortedAndCutWithAWarning) {
  // A progress file holding the two damaged lists, read back by the ranking's load.
  TestWorld world;
  // Steam is started and marked ready before LoadAsync, so that the load and the save below both
  // run in that state.
  engine::steamworks::SteamAPI_Init();
  SteamStatus::SetIsReady(true);
  engine::Task<> load = SaveManager::Instance().LoadAsync({});
  ASSERT_TRUE(world.StepUntil([&] { return load.IsCompleted(); }, 10));
  // The second number of each row tells the two 30s apart. Sorted it reads 30 (2), 30 (4), 20 (3),
  // 10 (1), and a limit of three cuts the 10.
  auto unordered = std::make_shared<std::vector<LocalRankingEntry>>(
      std::vector<LocalRankingEntry>{{10, 1}, {30, 2}, {20, 3}, {30, 4}});
  auto tooLong = std::make_shared<std::vector<LocalRankingEntry>>();
  // Gives 100, 99, 98, 97: already in order, but one longer than the ranking of three allows.
  for (int i = 0; i < 4; ++i) tooLong->emplace_back(100 - i, i);
  SaveManager::Instance().SetLocalRankingA(unordered);
  SaveManager::Instance().SetLocalRankingB(tooLong);
  // The lists are saved and flushed before the ranking starts. The logs are cleared after that, so
  // the warning count below covers the ranking's own start and no earlier message.
  SaveManager::Instance().Save();
  ASSERT_TRUE(SaveManager::Instance().FlushPending());
  world.ClearLogs();
  LocalRanking ranking(3);
  Initialise(world, ranking);
  EXPECT_EQ(Scores(ranking.GetEntries(0)), (std::vector<int>{30, 30, 20}));
  EXPECT_EQ(ranking.GetEntries(0)[0].Extra, 2) << "stable: the earlier 30 first";
  EXPECT_EQ(Scores(ranking.GetEntries(1)), (std::vector<int>{100, 99, 98}));
  // Two warnings for two lists, although the first list needs both sorting and cutting.
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning), 2);
  EXPECT_EQ(ranking.EntriesA(), SaveManager::Instance().GetLocalRankingA()) << "still the progress's own list";
}

}  // namespace
}  // namespace game
