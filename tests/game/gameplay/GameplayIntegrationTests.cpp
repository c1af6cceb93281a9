// Two objects of one kind thrown together in a world of the real modules: one merge event of the
// next kind, a new object at the midpoint, and the chain scorer's score following the event.

#include <gtest/gtest.h>

#include "engine/core/MonoBehaviour.h"
#include "game/gameplay/PlainGameParameterAsset.h"
#include "game/gameplay/PlayStatsTracker.h"
#include "engine/assets/JsonUtility.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace game {
namespace {

using engine::Vector3;

// Stands in for the running game: it keeps the score for a PlayStatsTracker and counts the chain
// reports. Begin loads the points, builds the tracker on this object and subscribes to merge
// events, so it must run before the objects collide. Each event then goes from the spawner's side
// through the channel to AddMerge, which writes the score back through SetScore. OnDestroy ends
// the subscription, whose handler holds a plain pointer to this object.
class PlayState final : public engine::MonoBehaviour, public IPlayResultSink, public IChainListener {
 public:
  int32_t score = 0;
  int chainReports = 0;
  PlainGameParameterAsset parameters;
  std::unique_ptr<PlayStatsTracker> tracker;
  MessageListener listener;

  void Begin() {
    engine::JsonUtility::FromJsonOverwrite(
        R"({"m_multiplierTable": [1.5], "m_kindPointsTable": [{"Points": 1}, {"Points": 2}, {"Points": 4}, {"Points": 8}]})",
        parameters);
    tracker = std::make_unique<PlayStatsTracker>(this, this, &parameters);
    listener = MessageChannel<IMergeEvent>::Subscribe<PlayState>(this, [](IMergeEvent* e, PlayState* self) {
      const auto& points = self->parameters.KindPointsTable();
      // The event's kind is the kind created, and it indexes the points directly. The table has
      // four rows, so kinds 0 to 3 are valid here.
      self->tracker->AddMerge(points[static_cast<size_t>(e->Kind())].Points, self);
    });
  }
  void OnDestroy() override { listener.Dispose(); }
  int32_t GetScore() const override { return score; }
  void SetScore(int32_t s) override { score = s; }
  void OnChainStep(int32_t) override {}
  void OnChainInfo(const ChainInfo&) override { ++chainReports; }
  void OnScoreChanged(int32_t) override {}
};

using GameplayIntegrationTest = testing::GameplayWorld;

TEST_F(GameplayIntegrationTest, TwoThrownObjectsOfAKindMergeAndScore) {
  Ground();
  ThrowableSpawner* spawner = MakeSpawner();
  PlayState* play = engine::GameObject::Create("In Play")->AddComponent<PlayState>();
  play->Begin();
  // The ground box is centred at -0.1 and 0.2 high, so its top is y = 0 and a centre at this
  // height starts resting on it.
  const float radius = 0.5f * spawner->KindSettings()->Kinds()[2].m_containerScale.x;
  ThrowableObject* a = Throw(spawner, 2, Vector3(-0.15f, radius, 0), Vector3(1.2f, 0, 0));
  ThrowableObject* b = Throw(spawner, 2, Vector3(0.15f, radius, 0), Vector3(-1.2f, 0, 0));
  ASSERT_TRUE(m_world.StepUntil([&] { return !m_heard.merges.empty(); }, 180));
  m_world.StepSeconds(0.5f);
  ASSERT_EQ(m_heard.merges.size(), 1u);
  EXPECT_EQ(m_heard.merges[0].kind, 3);
  EXPECT_NE(m_heard.merges[0].instanceId, 0);
  EXPECT_FALSE(a->IsInUse());
  EXPECT_FALSE(b->IsInUse());
  // Kind 3 is worth 8 points. The table's 1.5 does not apply to the first merge, or the score
  // would be 12.
  EXPECT_EQ(play->score, 8) << "the points of kind 3 at multiplier 1";
  EXPECT_EQ(m_heard.ground, 2);
  // Lets the chain window run out with no second merge, which brings the closing report.
  m_world.StepSeconds(1.5f);
  EXPECT_EQ(play->chainReports, 2) << "opened, then closed by the window";
  EXPECT_EQ(play->tracker->BestChain(), 1);
}

}  // namespace
}  // namespace game
