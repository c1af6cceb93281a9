// The ranking vocabulary and small parts: results, categories and leaderboard names, the request
// cooldown and the category cycler.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "game/services/ranking/RankingCategory.h"
#include "game/services/ranking/RankingCategoryCycler.h"
#include "game/services/ranking/RankingResults.h"
#include "game/services/ranking/RequestCooldown.h"

namespace game {
namespace {

TEST(RankingResultsTest, DefaultsAndNamedResults) {
  // A default result must not look like a failure, or a category that was never fetched would
  // count as failed.
  EXPECT_FALSE(IsFailure(RankingEntryResult{}.Status()));
  EXPECT_EQ(RankingEntryResult{}.Entry(), RankingEntry{});
  EXPECT_FALSE(IsFailure(RankingEntriesResult{}.Status()));
  EXPECT_FALSE(RankingEntriesResult{}.Entries().has_value());
  EXPECT_EQ(RankingEntriesResult::TimedOut().Status(), RankingStatus::TimedOut);
  EXPECT_EQ(RankingBoardResult::NotInitialized().Status(), RankingStatus::NotInitialized);
  EXPECT_FALSE(RankingBoardResult::Failed().Categories().has_value());
  const RankingEntriesResult none = RankingEntriesResult::Success({});
  EXPECT_TRUE(none.Entries().has_value()) << "a successful empty list is a list";
  // The failures start at 2: the statuses 0 and 1 are the two good ones, so a new status has to go
  // on the right side of that border.
  for (int s = 0; s <= 5; ++s) EXPECT_EQ(IsFailure(static_cast<RankingStatus>(s)), s >= 2) << s;
}

TEST(RankingCategoryTest, TablesAndLeaderboardNames) {
  const auto& cycle = RankingCategoryNames::CycleOrder();
  // The cycle has four categories in the order of their values, while the online tables below have
  // only three and begin at category 1.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<int>(cycle[static_cast<size_t>(i)]), i);
  const auto& online = RankingCategoryNames::OnlineCategories();
  std::set<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    // Position and category differ by one: position 0 is category 1. The names table must keep the
    // same order as the categories table.
    EXPECT_EQ(static_cast<int>(online[static_cast<size_t>(i)]), i + 1);
    const std::string& text = RankingCategoryNames::OnlineNames()[static_cast<size_t>(i)];
    EXPECT_EQ(text, RankingCategoryText(static_cast<RankingCategory>(i + 1)));
    ASSERT_FALSE(text.empty());
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : text) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 3u) << "distinct board names";
  // Position 1 gives the text of category 2, followed by the board's suffix unchanged.
  EXPECT_EQ(RankingCategoryNames::LeaderboardName(1, "_TimeAttack"),
            std::string(RankingCategoryText(static_cast<RankingCategory>(2))) + "_TimeAttack");
  EXPECT_EQ(RankingCategoryNames::LeaderboardName(0, ""), "AllTime");
}

TEST(RequestCooldownTest, NegativeDurationAndTwentySecondsAtHalfSecondTicks) {
  engine::testing::TestWorld world(0.5f);
  // Raises the limit on a frame's time above the half second used here, so that it cannot shorten
  // the steps and upset the count of ticks.
  engine::Time::SetMaximumDeltaTime(1.0f);
  // A negative duration becomes 0. Such a cooldown can still be started, and one step with a tick
  // ends it.
  RequestCooldown instant(-5.0);
  EXPECT_EQ(instant.Duration(), 0.0);
  EXPECT_TRUE(instant.TryStart());
  world.Step();
  instant.Tick();
  EXPECT_FALSE(instant.IsRunning());

  RequestCooldown cooldown(20.0);
  EXPECT_TRUE(cooldown.TryStart());
  EXPECT_FALSE(cooldown.TryStart()) << "no second start while running";
  int ticks = 0;
  // The bound of 100 keeps a cooldown that never ends from hanging the test. The world steps
  // first, so that each tick counts a new frame.
  while (cooldown.IsRunning() && ticks < 100) {
    world.Step();
    cooldown.Tick();
    ++ticks;
  }
  // 20 seconds at 0.5 each make 40 ticks. Halves are exact in binary, so the remaining time can be
  // compared with 0 directly.
  EXPECT_EQ(ticks, 40);
  EXPECT_EQ(cooldown.Remaining(), 0.0);
  EXPECT_TRUE(cooldown.TryStart());
  // Reset ends a running cooldown at once, without a step or a tick.
  cooldown.Reset();
  EXPECT_FALSE(cooldown.IsRunning());
  EXPECT_EQ(cooldown.Remaining(), 0.0);
}

TEST(RankingCategoryCyclerTest, WrapsBothWays) {
  RankingCategoryCycler cycler;
  const auto& order = RankingCategoryNames::CycleOrder();
  // From index 0 the previous category is the last one, index 3, and not -1.
  EXPECT_EQ(cycler.PeekPrevious(), order[3]);
  EXPECT_EQ(cycler.PeekNext(), order[1]);
  EXPECT_EQ(cycler.Index(), 0) << "peeking does not move";
  cycler.MovePrevious();
  EXPECT_EQ(cycler.Index(), 3);
  cycler.Reset();
  // Reset has put the index back to 0, so the four moves go to 1, 2, 3 and round to 0 again.
  for (int i = 0; i < 4; ++i) cycler.MoveNext();
  EXPECT_EQ(cycler.Index(), 0);
}

}  // namespace
}  // namespace game
