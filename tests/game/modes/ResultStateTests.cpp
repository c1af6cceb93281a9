// The result states on the shipped result views: reports, stage codes by result value, the timing
// of the presentation, the selection screen after completed achievements, and what a cancelled
// presentation restores.

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/modes/ModeResultStates.h"
#include "game/services/achievements/AchievementManager.h"
#include "tests/game/modes/ModeFlowWorld.h"

namespace game {
namespace {

using engine::Physics;
using engine::SimulationMode;

// Stands in for the state a result hands over to: records the frame it starts, ends the flow.
template <class TBase>
class Probe final : public TBase {
 public:
  // Forwards whatever the real state's constructor takes: the submit probes are given a play
  // result, the selection probe nothing. Deriving from the real state lets a probe stand in its
  // place in the flow.
  template <class... Args>
  explicit Probe(Args&&... args) : TBase(std::forward<Args>(args)...) {}
  // Replaces the real state's work. The frame and stage code are taken on entry, before the flow
  // is finished, so they show what the result state left behind.
  engine::Task<> RunAsync(engine::CancellationToken) override {
    ++runs;
    frame = engine::Time::FrameCount();
    stageCode = StageEventMessage::Instance().Value();
    // The base class depends on the template parameter, so Flow is found only through this.
    this->Flow()->Finish();
    co_return;
  }
  int runs = 0;
  int frame = 0;
  int stageCode = 0;
};

using SubmitA = Probe<RankingSubmitState<ModeARankingState>>;
using SelectA = Probe<SelectionScreen<RankingSubmitState<ModeARankingState>>>;
using SubmitB = Probe<RankingSubmitState<ModeBRankingState>>;

// The two views are loaded once in SetUp and broadcast to each flow a test starts. A test with
// several flows therefore reuses the same view objects, and it disposes one flow before it starts
// the next.
class ResultStateTest : public testing::ModeFlowWorld {
 protected:
  LoadedView<AnimatedPanel> resultView;
  LoadedView<ModeBAnimatedPanel> altView;
  AchievementManager* achievements = nullptr;
  std::vector<std::string> reports;
  std::vector<bool> phases;
  MessageListener phaseListener;

  void SetUp() override {
    ModeFlowWorld::SetUp();
    resultView = Load<AnimatedPanel>(PlatformTextTables::Session().SessionPanelViewKey);
    altView = Load<ModeBAnimatedPanel>(PlatformTextTables::ModeB().AltResultViewKey);
    ASSERT_NE(resultView.View.Get(), nullptr);
    ASSERT_NE(altView.View.Get(), nullptr);
    achievements = engine::GameObject::Create("Achievements")->AddComponent<AchievementManager>();
    // Both reports go into one list with a letter in front, so that a test can check their order
    // as well as their values.
    achievements->ReportResultValueB().Add(this, [this](int32_t v) { reports.push_back("B" + std::to_string(v)); });
    achievements->ReportResultValueA().Add(this, [this](int32_t v) { reports.push_back("A" + std::to_string(v)); });
    // The fixture is passed as the listener's argument, so the lambda captures nothing.
    phaseListener = MessageChannel<ResultPhaseMessage>::Subscribe<ResultStateTest>(
        this, [](ResultPhaseMessage* m, ResultStateTest* t) { t->phases.push_back(m->Value()); });
  }
  void TearDown() override {
    // Disposed before the base tear-down, so that a phase message sent while the flow is being
    // taken down no longer reaches the fixture.
    phaseListener.Dispose();
    ModeFlowWorld::TearDown();
  }
  // Steps the world until the load task is done, for at most 30 frames, and hands over its result;
  // SetUp checks that the view is there.
  template <class TView>
  LoadedView<TView> Load(const std::string& key) {
    engine::Task<LoadedView<TView>> task = ScreenViewExtensions::LoadViewAsync<TView>(key, {});
    world.StepUntil([&] { return task.IsCompleted(); }, 30);
    return task.GetResult();
  }
  void Start(std::vector<RootFlow::StatePtr> states) {
    RunFlow(std::move(states), [this](RootFlow& f) {
      f.Broadcast<AnimatedPanel>(resultView.View.Get());
      f.Broadcast<ModeBAnimatedPanel>(altView.View.Get());
    });
  }
};

TEST_F(ResultStateTest, TheResultValueSetsTheStageCodeAfterTheDisplayTime) {
  // Pairs of result value and stage code on both sides of a limit: 799 still gives 11 and 800
  // already 12, and 4699 gives 15 and 4700 gives 16. A negative value falls into the lowest step.
  const std::pair<int32_t, int> cases[] = {{799, 11}, {800, 12}, {4699, 15}, {4700, 16}, {-1, 11}};
  for (const auto& [value, code] : cases) {
    SCOPED_TRACE(value);
    context->ModeAResult()->SetScore(value);
    auto next = std::make_shared<SubmitA>(context->ModeAResult());
    reports.clear();
    Start({std::make_shared<ModeAResultState>(), next});
    world.Step(2);
    // During the display the code is 9; the one chosen by the value replaces it before the next
    // state starts.
    EXPECT_EQ(StageEventMessage::Instance().Value(), 9);
    ASSERT_TRUE(world.StepUntil([&] { return run->IsCompleted(); }, 400));
    run->GetResult();
    EXPECT_EQ(next->runs, 1);
    EXPECT_EQ(next->stageCode, code);
    // For 799 the list is B799 and then A799: each report is sent once, B first.
    EXPECT_EQ(reports, (std::vector<std::string>{"B" + std::to_string(value), "A" + std::to_string(value)}));
    flow->Dispose();
  }
}

TEST_F(ResultStateTest, TheNextStateStartsAfterTheCoverHalfASecondTheCloseAndTheUncover) {
  context->ModeAResult()->SetScore(2000);
  auto next = std::make_shared<SubmitA>(context->ModeAResult());
  Start({std::make_shared<ModeAResultState>(), next});
  const int start = engine::Time::FrameCount();
  world.Step(30);
  EXPECT_EQ(Physics::GetSimulationMode(), SimulationMode::Script) << "the playfield is stepped by script";
  // The flow stops running when the next state is requested, while the run task still has the
  // closing steps ahead. This separates the end of the display from the hand-over.
  ASSERT_TRUE(world.StepUntil([&] { return !flow->IsRunning(); }, 400));
  const int requested = engine::Time::FrameCount();
  // 240 frames for 4 seconds means 60 frames a second; two frames either way are allowed.
  EXPECT_NEAR(requested - start, 240, 2) << "4 s of display";
  EXPECT_EQ(next->runs, 0);
  EXPECT_EQ(panel.log, std::vector<std::string>{});
  world.Step(1);
  // The cover begins one frame after the request, not together with it.
  EXPECT_EQ(panel.log, std::vector<std::string>{"cover:0"});
  ASSERT_TRUE(world.StepUntil([&] { return run->IsCompleted(); }, 200));
  EXPECT_EQ(panel.log, (std::vector<std::string>{"cover:0", "uncover:0"}));
  // The fade in, 0.5 s, the close animation (about 0.25 s), the fade out.
  EXPECT_GE(next->frame - requested, 2 * testing::RecordingPanel::FadeFrames + 30 + 10);
  EXPECT_EQ(next->stageCode, 13);
  EXPECT_EQ(Physics::GetSimulationMode(), SimulationMode::FixedUpdate);
  // The phase message is sent once with true and once with false, so whoever follows it gets a
  // matching end.
  EXPECT_EQ(phases, (std::vector<bool>{true, false}));
  EXPECT_EQ(cues, (std::vector<std::string>{"ResultCueB", "ResultCueA"}));
}

TEST_F(ResultStateTest, CompletedAchievementsPassThroughTheSelectionScreenExceptAfterTimeUp) {
  achievements->RecentUnlocks() = {"ach_calm_play"};
  auto select = std::make_shared<SelectA>();
  auto submit = std::make_shared<SubmitA>(context->ModeAResult());
  // The selection screen stands last in the list and is still the one that runs, so the result
  // state skips the submission at index 1 instead of moving to its neighbour.
  Start({std::make_shared<ModeAResultState>(), submit, select});
  ASSERT_TRUE(world.StepUntil([&] { return run->IsCompleted(); }, 400));
  EXPECT_EQ(select->runs, 1);
  EXPECT_EQ(submit->runs, 0);
  EXPECT_EQ(SelectionScreen<RankingSubmitState<ModeARankingState>>::NextLineupPosition(), 1);
  flow->Dispose();

  reports.clear();
  cues.clear();
  // A marker that differs from 9: if it is still there after two frames, the time-up result has
  // left the stage code alone at its start.
  StageEventMessage::Instance().SetValue(4);
  context->ModeBResult()->SetScore(900);
  auto submitB = std::make_shared<SubmitB>(context->ModeBResult());
  Start({std::make_shared<ModeBAltResultState>(), submitB});
  world.Step(2);
  EXPECT_EQ(StageEventMessage::Instance().Value(), 4) << "no stage code 9 after time-up";
  ASSERT_TRUE(world.StepUntil([&] { return run->IsCompleted(); }, 400));
  EXPECT_EQ(submitB->runs, 1);
  // 900 lies in the step that begins at 800, so the code by value is still set after time-up.
  EXPECT_EQ(submitB->stageCode, 12);
  EXPECT_TRUE(reports.empty()) << "no report after time-up";
  EXPECT_EQ(cues, std::vector<std::string>{"ScreenCueC"});
}

TEST_F(ResultStateTest, AFlowFinishedDuringTheDisplayTimeEndsThePresentationAtOnce) {
  auto next = std::make_shared<SubmitA>(context->ModeAResult());
  Start({std::make_shared<ModeAResultState>(), next});
  // 60 frames are one of the four seconds of display, so the flow is finished well before the
  // display would end by itself.
  world.Step(60);
  flow->Finish();
  world.Step(2);
  EXPECT_EQ(panel.log, std::vector<std::string>{"cover:0"}) << "the fade-in follows at once";
  ASSERT_TRUE(world.StepUntil([&] { return run->IsCompleted(); }, 120));
  run->GetResult();
  // Finishing the flow drops the next state, but the presentation still puts back the physics mode
  // and the phase, as the next checks show.
  EXPECT_EQ(next->runs, 0);
  EXPECT_EQ(Physics::GetSimulationMode(), SimulationMode::FixedUpdate);
  EXPECT_EQ(phases, (std::vector<bool>{true, false}));
}

TEST_F(ResultStateTest, ACancelledPresentationRestoresPhysicsAndTheResultPhase) {
  context->ModeBResult()->SetScore(100);
  auto next = std::make_shared<SubmitB>(context->ModeBResult());
  Start({std::make_shared<ModeBResultState>(), next});
  world.Step(60);
  // Makes sure the presentation really had switched the mode; without this the check for
  // FixedUpdate below could pass with nothing restored.
  ASSERT_EQ(Physics::GetSimulationMode(), SimulationMode::Script);
  cancel.Cancel();
  ASSERT_TRUE(world.StepUntil([&] { return run->IsCompleted(); }, 10));
  // A cancelled run completes too, but reports the cancellation as an exception when its result is
  // read.
  EXPECT_THROW(run->GetResult(), engine::OperationCanceledException);
  EXPECT_EQ(Physics::GetSimulationMode(), SimulationMode::FixedUpdate);
  EXPECT_EQ(phases, (std::vector<bool>{true, false}));
  // 300 frames are longer than the 240 of the display, so a request still pending after the cancel
  // would have moved the flow on by now.
  world.Step(300);
  EXPECT_EQ(next->runs, 0);
  EXPECT_EQ(flow->Index(), 0) << "the delayed request ended with the presentation";
}

}  // namespace
}  // namespace game
