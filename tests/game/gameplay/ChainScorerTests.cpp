// The chain scorer: scores rebuilt from the chain's start, the window closing the chain, the
// reports and the best chain; the resolution table.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/assets/JsonUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/gameplay/PlainGameParameterAsset.h"
#include "game/gameplay/PlayStatsTracker.h"
#include "game/gameplay/ResolutionTable.h"

namespace game {
namespace {

// Drives the play stats tracker with merges and simulated time and checks what it reports.
// AddMerge reads and writes the score through the result sink and tells the listener about it;
// Recorder stands in for both and keeps each report in order. Stepping the world lets the window
// run out, which closes the chain with a final report. This component only serves as the owner
// passed to AddMerge, whose destruction drops that wait. The last tests check the multiplier,
// rounding and kind rules and the resolution lookup without a world.
class Owner final : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "ChainOwner"; }
};

struct Recorder final : IPlayResultSink, IChainListener {
  // Acts as the game's score: the tracker reads it when a chain starts, so a test can set a base
  // beforehand.
  int32_t score = 0;
  std::vector<int32_t> steps;
  std::vector<ChainInfo> infos;
  std::vector<int32_t> scores;
  int32_t GetScore() const override { return score; }
  void SetScore(int32_t s) override { score = s; }
  void OnChainStep(int32_t level) override { steps.push_back(level); }
  void OnChainInfo(const ChainInfo& info) override { infos.push_back(info); }
  void OnScoreChanged(int32_t s) override { scores.push_back(s); }
};

class ChainScorerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives the second merge of a chain a factor of 2 and the third a factor of 3; the first
    // counts as it is.
    engine::JsonUtility::FromJsonOverwrite(R"({"m_multiplierTable": [2.0, 3.0]})", m_parameters);
    m_owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
  }
  engine::testing::TestWorld m_world;
  PlainGameParameterAsset m_parameters;
  Recorder m_recorder;
  Owner* m_owner = nullptr;
};

TEST_F(ChainScorerTest, ThreeMergesInTheWindowRescaleTheWholeChain) {
  m_recorder.score = 100;
  PlayStatsTracker tracker(&m_recorder, &m_recorder, &m_parameters);
  for (int i = 0; i < 3; ++i) {
    tracker.AddMerge(10, m_owner);
    m_world.StepSeconds(0.5f);
  }
  // Each score is the base of 100 plus the rescaled sum of the whole chain: 100 + 10, then 100 +
  // 20 x 2, then 100 + 30 x 3. Earlier merges are scaled again, not added on top.
  EXPECT_EQ(m_recorder.scores, (std::vector<int32_t>{110, 140, 190}));
  // The first merge reports no step. The second reports level 0 and the third level 1, which match
  // the positions of 2.0 and 3.0 in the table.
  EXPECT_EQ(m_recorder.steps, (std::vector<int32_t>{0, 1}));
  ASSERT_EQ(m_recorder.infos.size(), 3u);
  EXPECT_EQ(m_recorder.infos[0].Kind, 1);
  EXPECT_EQ(m_recorder.infos[1].Kind, 2);
  EXPECT_EQ(m_recorder.infos[2].Kind, 2);
  EXPECT_EQ(m_recorder.infos[2].BaseScore, 100);
  EXPECT_EQ(m_recorder.infos[2].ChainSum, 30);
  EXPECT_FLOAT_EQ(m_recorder.infos[2].Multiplier, 3.0f);

  m_world.StepSeconds(1.5f);  // the window passes
  ASSERT_EQ(m_recorder.infos.size(), 4u);
  // Kind 4 marks a closed chain of two or more merges; a chain closed after a single merge gives
  // 3.
  EXPECT_EQ(m_recorder.infos[3].Kind, 4);
  EXPECT_EQ(m_recorder.infos[3].Count, 3);
  EXPECT_EQ(m_recorder.infos[3].Score, 190);
  EXPECT_EQ(tracker.BestChain(), 3);
  tracker.ResetBest();
  EXPECT_EQ(tracker.BestChain(), 0);
}

TEST_F(ChainScorerTest, ALoneMergeOpensAndTheWindowClosesIt) {
  PlayStatsTracker tracker(&m_recorder, &m_recorder, &m_parameters);
  tracker.AddMerge(5, m_owner);
  m_world.StepSeconds(1.4f);
  EXPECT_EQ(m_recorder.infos.size(), 1u) << "still inside the window";
  // Brings the time since the merge to 1.6 seconds, so the window ends somewhere between 1.4 and
  // 1.6.
  m_world.StepSeconds(0.2f);
  ASSERT_EQ(m_recorder.infos.size(), 2u);
  EXPECT_EQ(m_recorder.infos[0].Kind, 1);
  EXPECT_EQ(m_recorder.infos[1].Kind, 3);
  EXPECT_EQ(m_recorder.infos[1].Count, 1);
  EXPECT_EQ(tracker.BestChain(), 1);
  EXPECT_TRUE(m_recorder.steps.empty());
  // Closing an idle tracker still reports (kind 3, count 0); the window never fires twice.
  tracker.CloseChain();
  m_world.StepSeconds(2.0f);
  ASSERT_EQ(m_recorder.infos.size(), 3u);
  EXPECT_EQ(m_recorder.infos[2].Kind, 3);
  EXPECT_EQ(m_recorder.infos[2].Count, 0);
}

TEST_F(ChainScorerTest, ANewChainStartsFromTheScoreItFinds) {
  PlayStatsTracker tracker(&m_recorder, &m_recorder, &m_parameters);
  tracker.AddMerge(10, m_owner);
  tracker.AddMerge(10, m_owner);  // 20 x 2
  tracker.CloseChain();
  tracker.AddMerge(7, m_owner);
  // The new chain takes the 40 it finds as its base and starts again without a multiplier, so 7
  // points give 47.
  EXPECT_EQ(m_recorder.scores, (std::vector<int32_t>{10, 40, 47}));
  EXPECT_EQ(m_recorder.infos.back().BaseScore, 40);
}

TEST_F(ChainScorerTest, DestroyingTheOwnerDropsTheWindow) {
  PlayStatsTracker tracker(&m_recorder, &m_recorder, &m_parameters);
  tracker.AddMerge(10, m_owner);
  engine::Object::Destroy(m_owner->GetGameObject());
  m_world.StepSeconds(2.0f);
  // Only the opening report exists: without its owner the wait ends silently, and no closing
  // report follows.
  EXPECT_EQ(m_recorder.infos.size(), 1u);
}

TEST(ChainScoreFiguresTest, MultipliersTruncationAndKinds) {
  GameParameterAsset timed;
  engine::JsonUtility::FromJsonOverwrite(R"({"m_multiplierTable": [1.5, 2.0]})", timed);
  // The two parameter types treat the same table differently. This one gives 2.4 and 2.8, which
  // are not table entries, while the plain one below stays at the last entry, 2.0, beyond the
  // table's end.
  EXPECT_FLOAT_EQ(timed.GetMultiplier(2), 2.4f);
  EXPECT_FLOAT_EQ(timed.GetMultiplier(3), 2.8f);
  GameParameters plain;
  engine::JsonUtility::FromJsonOverwrite(R"({"m_multiplierTable": [1.5, 2.0]})", plain);
  EXPECT_FLOAT_EQ(plain.GetMultiplier(5), 2.0f);

  EXPECT_EQ(PlayStatsTracker::ScaledSum(7, 1.5f), 10) << "truncated toward zero, not rounded";
  // -10.5 becomes -10; rounding down would give -11.
  EXPECT_EQ(PlayStatsTracker::ScaledSum(-7, 1.5f), -10);
  // Four times the largest value does not fit in 32 bits, so the result stops at the limit.
  // Converting such a float directly to an integer is undefined in C++.
  EXPECT_EQ(PlayStatsTracker::ScaledSum(std::numeric_limits<int32_t>::max(), 4.0f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(PlayStatsTracker::ScaledSum(std::numeric_limits<int32_t>::min(), 4.0f), std::numeric_limits<int32_t>::min());

  struct KindCase {
    int32_t merges;
    bool closed;
    int32_t kind;
  };
  // Open chains give 0, 1 or 2 for none, one or more merges. Closing gives 3 for up to one merge
  // and 4 from two on, so closing with no merges still has a kind.
  const KindCase kinds[] = {{0, false, 0}, {1, false, 1}, {2, false, 2}, {7, false, 2},
                            {0, true, 3},  {1, true, 3},  {2, true, 4},  {9, true, 4}};
  for (const KindCase& c : kinds) EXPECT_EQ(PlayStatsTracker::ChainKindOf(c.merges, c.closed), c.kind) << c.merges;
}

TEST(ResolutionTableTest, IndexOfWidth) {
  EXPECT_EQ(ResolutionTable::IndexOfWidth(1920.0f), 1);
  EXPECT_EQ(ResolutionTable::IndexOfWidth(3840.0f), 3);
  // A width that is not in the table gives -1, not the nearest entry, so callers must check before
  // using it as an index.
  EXPECT_EQ(ResolutionTable::IndexOfWidth(1366.0f), -1);
}

}  // namespace
}  // namespace game
