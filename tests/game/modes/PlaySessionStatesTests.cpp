// The play sessions run whole plays on flows of their own (no throw loop, a fade panel that switches
// at once): the counters, mode B's countdown, and the ways a play ends.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/GameplaySignals.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/modes/ModeResultStates.h"
#include "game/modes/PlaySessionStates.h"
#include "game/presentation/StageZones.h"
#include "game/services/achievements/AchievementManager.h"
#include "tests/game/modes/ModeTestSupport.h"

namespace game {
namespace {

using testing::RecordingHud;

class FakePanel final : public ITweenPanel {
 public:
  void ShowImmediate() override { shown = true; }
  void HideImmediate() override { shown = false; }
  void SetColor(const engine::Color&) override {}
  engine::Task<> ShowAsync(int mode) override {
    if (!(mode == 1 && shown)) ++fadeIns;
    shown = true;
    co_return;
  }
  engine::Task<> HideAsync(int) override {
    shown = false;
    co_return;
  }
  bool shown = false;
  int fadeIns = 0;
};

// Quarter-second frames: whole seconds and minutes fall exactly on a frame.
class PlaySessionTest : public testing::ModeTest {
 protected:
  PlaySessionTest() : ModeTest(0.25f) {}
  void SetUp() override {
    ModeTest::SetUp();
    rebuildListener = MessageChannel<SpawnerRebuildMessage>::Subscribe<int>(&rebuilds, [](SpawnerRebuildMessage*, int* n) { ++*n; });
    engine::GameObject::Create("toggle")->AddComponent<ToggleableSceneObject>();
    engine::GameObject::Create("achievements")->AddComponent<AchievementManager>();
    hud = engine::GameObject::Create("hud")->AddComponent<RecordingHud>();
  }
  void TearDown() override {
    if (flow) flow->Finish();
    world.Step(2);
    rebuildListener.Dispose();
    if (flow) flow->Dispose();
  }
  template <class TSession, class... TOthers>
  TSession* Start() {
    auto session = std::make_shared<TSession>();
    flow = RootFlow::Create(context.get(), {session, std::make_shared<TOthers>()...});
    flow->Broadcast<ITweenPanel>(&panel);
    flow->Broadcast<SessionHud>(hud);
    run = flow->RunAsync({});
    return session.get();
  }
  // Steps until the in-play sub-flow runs.
  void UntilPlaying(PlaySessionState* session) {
    ASSERT_TRUE(world.StepUntil([&] { return session->SubFlow()->IsRunning(); }, 60));
  }

  FakePanel panel;
  RecordingHud* hud = nullptr;
  int rebuilds = 0;
  MessageListener rebuildListener;
  std::shared_ptr<RootFlow> flow;
  engine::Task<> run;
};

TEST_F(PlaySessionTest, APlayResetsItsCountersCountsWholeMinutesAndGoesToTheResultOnTheEndMessage) {
  context->SharedData()->ScoreRecorded = true;
  context->SharedData()->ThrowCount = 9;
  ModeAPlaySessionState* session = Start<ModeAPlaySessionState, ModeAResultState>();
  UntilPlaying(session);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(StageEventMessage::Instance().LastCode(), PlaySessionState::PlayStageCode);
  EXPECT_EQ(hud->numbers, std::vector<int>{0});  // nothing cached: best score 0
  EXPECT_EQ(hud->refreshes, 1);
  EXPECT_EQ(hud->scores.front(), 0);
  EXPECT_EQ(cues.bgm, std::vector<std::string>{std::string(SoundCueNames::SessionBgm)});
  EXPECT_EQ(cues.Count(SoundCueNames::PlayStart), 1);
  const FlowSharedData& shared = *context->SharedData();
  EXPECT_FALSE(shared.ScoreRecorded);
  EXPECT_EQ(shared.ThrowCount, 0);
  EXPECT_EQ(shared.SavedEntryValue, SaveManager::Instance().GetLineupEntry(10));
  EXPECT_TRUE(session->PoolAsset().IsValid());

  // The accumulator reaches 60 exactly on a frame: 59.75 s count nothing, 60.0 s one minute.
  ASSERT_TRUE(world.StepUntil([&] { return session->MinuteSeconds() >= 59.75f; }, 300));
  EXPECT_EQ(shared.MinutesPlayed, 0);
  world.Step(1);
  EXPECT_EQ(shared.MinutesPlayed, 1);
  EXPECT_EQ(session->MinuteSeconds(), 0.0f);

  PlayEndZoneMessage end;
  end.SetValue(nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return run.IsCompleted(); }, 20));
  EXPECT_EQ(flow->Index(), 1);  // the result
  EXPECT_EQ(session->EndReason(), PlaySessionState::EndNormal);
  world.StepSeconds(5.0f);
  EXPECT_EQ(shared.MinutesPlayed, 1);  // the count stops with the play
}

TEST_F(PlaySessionTest, ModeBCountsDownWarnsOnceTicksFromNineToZeroAndGoesToTheSecondResult) {
  ModeBPlaySessionState* session = Start<ModeBPlaySessionState, ModeBResultState, ModeBAltResultState>();
  UntilPlaying(session);
  world.Step(2);
  ASSERT_TRUE(session->CountdownRunning());
  ASSERT_GT(session->ElapsedSeconds(), 0.0f);
  // More bonus seconds than have passed: the whole limit is left.
  session->AddSeconds(1000);
  EXPECT_EQ(session->ElapsedSeconds(), 0.0f);

  const float limit = session->TimeLimitSeconds();
  ASSERT_TRUE(world.StepUntil([&] { return session->ElapsedSeconds() >= limit - 30.25f; }, 1000));
  EXPECT_EQ(cues.Count(SoundCueNames::TimeWarning), 0);
  world.Step(1);
  EXPECT_EQ(cues.Count(SoundCueNames::TimeWarning), 1);
  ASSERT_TRUE(world.StepUntil([&] { return run.IsCompleted(); }, 200));
  EXPECT_EQ(cues.Count(SoundCueNames::TimeWarning), 1);
  EXPECT_EQ(cues.Count(SoundCueNames::Switch), 10);
  EXPECT_EQ(session->LastWholeSecond(), 0);
  EXPECT_EQ(session->EndReason(), PlaySessionState::EndTimeUp);
  EXPECT_EQ(flow->Index(), 2);  // the second result state
  EXPECT_EQ(context->SharedData()->MinutesPlayed, 3);
}

TEST_F(PlaySessionTest, PlayAgainCoversTheScreenAndRunsTheSameStateAgainWithItsCountersReset) {
  ModeAPlaySessionState* session = Start<ModeAPlaySessionState, ModeAResultState>();
  UntilPlaying(session);
  session->CountThrow();
  EXPECT_EQ(context->SharedData()->ThrowCount, 1);
  const auto firstPoolAsset = session->PoolAsset();
  session->SetEndReason(PlaySessionState::EndPlayAgain);
  session->SubFlow()->Finish();
  ASSERT_TRUE(world.StepUntil([&] { return cues.Count(SoundCueNames::PlayStart) == 2; }, 60));
  EXPECT_EQ(panel.fadeIns, 2);  // the first play's cover, then the play-again fade
  EXPECT_EQ(flow->Index(), 0);
  EXPECT_EQ(session->EndReason(), PlaySessionState::EndNormal);
  EXPECT_EQ(context->SharedData()->ThrowCount, 0);
  EXPECT_FALSE(firstPoolAsset.IsValid());  // one pool-asset handle: the previous play's is released
  EXPECT_TRUE(session->PoolAsset().IsValid());

  // Leaving fades, waits half a second and finishes the mode's flow.
  session->SetEndReason(PlaySessionState::EndLeave);
  session->SubFlow()->Finish();
  ASSERT_TRUE(world.StepUntil([&] { return run.IsCompleted(); }, 20));
  EXPECT_EQ(flow->Status(), GameFlowStatus::Finished);
  EXPECT_EQ(panel.fadeIns, 3);

  // An end reason the mode does not know fails the play.
  flow->Interrupt();
  run = flow->RunAsync({});
  UntilPlaying(session);
  session->SetEndReason(PlaySessionState::EndTimeUp);  // mode A has no time up
  session->SubFlow()->Finish();
  ASSERT_TRUE(world.StepUntil([&] { return run.IsCompleted(); }, 20));
  EXPECT_THROW(run.GetResult(), engine::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace game
