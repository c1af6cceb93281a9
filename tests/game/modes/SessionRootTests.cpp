// The session roots over the shipped views: a visit cancelled while its third view loads, and the
// start screen's start, which the view's own submit never runs a second time.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/GameObject.h"
#include "game/flow/FlowTargets.h"
#include "game/framework/IComponentRequest.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/modes/ModeSessionRoots.h"
#include "game/modes/ModeStartStates.h"
#include "game/modes/PlaySessionStates.h"
#include "game/ui/AnimatedPanels.h"
#include "tests/game/modes/ModeTestSupport.h"

namespace game {
namespace {

// Stands for the front end: it does nothing until the flow comes back to it.
class FrontEndStub final : public FrontEndRootTarget {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override {
    ++runs;
    co_await Flow()->WaitWhileRunningAsync(token);
  }
  int runs = 0;
};

class SessionRootTest : public testing::ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    // No throw loop in these scenes: the request is answered with none.
    loopProvider = MessageChannel<IComponentRequest<ThrowPhaseController>>::Subscribe<int>(
        nullptr, [](IComponentRequest<ThrowPhaseController>* request, int*) { request->Provide(nullptr); });
    viewAnchor = engine::GameObject::Create("views")->AddComponent<SceneProviderA>();
    stageAnchor = engine::GameObject::Create("stage")->AddComponent<SceneProviderB>();
  }
  void TearDown() override {
    if (flow) flow->Dispose();
    world.Step(2);
    loopProvider.Dispose();
  }
  MessageListener loopProvider;
  SceneProviderA* viewAnchor = nullptr;
  SceneProviderB* stageAnchor = nullptr;
  std::shared_ptr<RootFlow> flow;
};

TEST_F(SessionRootTest, AVisitCancelledWhileItsThirdViewLoadsReleasesTheTwoLoadedViewsAndTheLease) {
  auto front = std::make_shared<FrontEndStub>();
  auto root = std::make_shared<ModeBSessionRoot>();
  flow = RootFlow::Create(context.get(), {front, root});
  flow->Broadcast<SceneProviderA>(viewAnchor);
  flow->Broadcast<SceneProviderB>(stageAnchor);
  flow->ChangeState<ModeBSessionTarget>();
  engine::CancellationTokenSource cancel;
  engine::Task<> run = flow->RunAsync(cancel.Token());

  ModeBPlaySessionState* session = root->PlaySession();
  ASSERT_TRUE(world.StepUntil([&] { return session->StartView() != nullptr; }, 60));
  const engine::Ref<engine::Object> playStart(session->StartView());
  const engine::Ref<engine::Object> result(engine::FindObjectOfType<AnimatedPanel>());
  ASSERT_TRUE(result);
  EXPECT_TRUE(SceneComponentRequest<ThrowPhaseController>::Instance().InUse());
  cancel.Cancel();
  ASSERT_TRUE(world.StepUntil([&] { return run.IsCompleted(); }, 30));
  world.Step(2);
  EXPECT_FALSE(playStart);
  EXPECT_FALSE(result);
  EXPECT_EQ(engine::FindObjectOfType<ModeBAnimatedPanel>(), nullptr) << "the third view is not kept";
  EXPECT_FALSE(SceneComponentRequest<ThrowPhaseController>::Instance().InUse());
  EXPECT_EQ(flow->Index(), 1) << "a cancelled visit does not go back to the front end";
  EXPECT_EQ(front->runs, 0);
}

TEST_F(SessionRootTest, TheStartScreenStartsOnceAndTwoStartsInOneFrameChangeOnce) {
  auto start = std::make_shared<ModeAStartState>();
  auto session = std::make_shared<ModeAPlaySessionState>();
  flow = RootFlow::Create(context.get(), {start, session});
  flow->Broadcast<SceneProviderA>(viewAnchor);
  engine::Task<> run = flow->RunAsync({});
  ASSERT_TRUE(world.StepUntil([&] { return start->Sender() != nullptr; }, 60));
  world.Step(30);
  EXPECT_EQ(StageEventMessage::Instance().LastCode(), ModeStartState::StageCode);

  // The submit that Start sends to the view reaches the list's entry but not its handler: no
  // second start from inside the first.
  start->Start();
  start->Start();
  EXPECT_EQ(cues.Count(SoundCueNames::Enter), 2);
  EXPECT_EQ(flow->Status(), GameFlowStatus::TransitionRequested);
  EXPECT_EQ(flow->Index(), 1);
  flow->Finish();
}

}  // namespace
}  // namespace game
