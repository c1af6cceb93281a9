// The session roots over the shipped views: what a visit hands its states, a visit cancelled while
// its third view loads, the start screen's start, which the view's own submit never runs a second
// time, and the start buttons' submits in each mode.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/GameObject.h"
#include "engine/input/Key.h"
#include "engine/rx/Disposable.h"
#include "game/flow/FlowTargets.h"
#include "game/framework/IComponentRequest.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/modes/InPlayStates.h"
#include "game/modes/ModeResultStates.h"
#include "game/modes/ModeSessionRoots.h"
#include "game/modes/ModeStartStates.h"
#include "game/modes/PlaySessionStates.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/IMenuView.h"
#include "game/ui/InputHook.h"
#include "game/ui/MenuCommandSender.h"
#include "tests/game/modes/ModeFlowWorld.h"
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
    // No playfield in these scenes: the throw-loop request is answered with `loop` (none unless set).
    loopProvider = MessageChannel<IComponentRequest<ThrowPhaseController>>::Subscribe<SessionRootTest>(
        this, [](IComponentRequest<ThrowPhaseController>* request, SessionRootTest* self) { request->Provide(self->loop); });
    viewAnchor = engine::GameObject::Create("views")->AddComponent<SceneProviderA>();
    stageAnchor = engine::GameObject::Create("stage")->AddComponent<SceneProviderB>();
  }
  void TearDown() override {
    if (flow) flow->Dispose();
    world.Step(2);
    loopProvider.Dispose();
  }
  // Visits the mode until its start screen shows (every load done), then gathers what the states of
  // the mode's sub-flow hold from the visit's broadcasts, and cancels the visit.
  template <class TRoot>
  std::set<engine::Object*> ReceivedByAVisit() {
    auto front = std::make_shared<FrontEndStub>();
    auto root = std::make_shared<TRoot>();
    std::shared_ptr<RootFlow> visitFlow = RootFlow::Create(context.get(), {front, root});
    visitFlow->Broadcast<SceneProviderA>(viewAnchor);
    visitFlow->Broadcast<SceneProviderB>(stageAnchor);
    visitFlow->template ChangeState<TRoot>();
    engine::CancellationTokenSource cancel;
    engine::Task<> run = visitFlow->RunAsync(cancel.Token());
    std::set<engine::Object*> received;
    RootFlow* modeFlow = root->SubFlow();
    auto* start = dynamic_cast<ModeStartState*>(modeFlow->States().at(0).get());
    EXPECT_TRUE(world.StepUntil([&] { return start->Sender() != nullptr; }, 120));
    PlaySessionState& session = *root->PlaySession();
    InPlayState& inPlay = *session.InPlay();
    received = {session.ThrowLoop(), session.StartView(), session.Hud(), inPlay.ThrowLoop(), inPlay.Overlay(), inPlay.Caption()};
    for (const auto& state : modeFlow->States()) {
      if (auto* result = dynamic_cast<ResultStateBase*>(state.get())) received.insert(result->ResultPanel());
      if (auto* alt = dynamic_cast<ModeBAltResultState*>(state.get())) received.insert(alt->AltResultPanel());
    }
    received.erase(nullptr);
    cancel.Cancel();
    EXPECT_TRUE(world.StepUntil([&] { return run.IsCompleted(); }, 60));
    world.Step(2);
    visitFlow->Dispose();
    return received;
  }

  MessageListener loopProvider;
  ThrowPhaseController* loop = nullptr;
  SceneProviderA* viewAnchor = nullptr;
  SceneProviderB* stageAnchor = nullptr;
  std::shared_ptr<RootFlow> flow;
};

TEST_F(SessionRootTest, ModeBHandsItsStatesSevenObjectsAndModeASix) {
  // An inactive throw loop: it is only handed over here, never started.
  engine::GameObject* throwPhase = engine::GameObject::Create("Throw Phase");
  throwPhase->SetActive(false);
  loop = throwPhase->AddComponent<ThrowPhaseController>();
  // The throw loop and six views: result, play start, second result, HUD, overlay, caption.
  const std::set<engine::Object*> b = ReceivedByAVisit<ModeBSessionRoot>();
  EXPECT_EQ(b.size(), 7u);
  EXPECT_EQ(b.count(loop), 1u);
  // Mode A has no second result view.
  const std::set<engine::Object*> a = ReceivedByAVisit<ModeASessionRoot>();
  EXPECT_EQ(a.size(), 6u);
  EXPECT_EQ(a.count(loop), 1u);
  EXPECT_EQ(engine::FindObjectOfType<ModeBAnimatedPanel>(), nullptr);
}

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

// A menu that counts the submit commands it is sent.
class SubmitCounter final : public IMenuView {
 public:
  MenuListController* MenuList() const override { return nullptr; }
  void Execute(const ViewCommand& command) override { submits += command.Kind == int32_t(ViewCommandKind::Submit) ? 1 : 0; }
  int submits = 0;
};

class StartInputTest : public testing::ModeFlowWorld {
 protected:
  void SetUp() override {
    ModeFlowWorld::SetUp();
    MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey);  // the play sessions' states read it when built
  }
};

TEST_F(StartInputTest, ButtonThreeOrFiveSubmitsTwiceAndEndsTheMenuRepeatsInModeBAndSubmitsOnceInModeA) {
  struct Case {
    const char* name;
    bool modeB;
    engine::Key key;
  };
  const Case cases[] = {
      {"mode A, button 3", false, engine::Key::Enter},
      {"mode A, button 5", false, engine::Key::Tab},
      {"mode B, button 3", true, engine::Key::Enter},
      {"mode B, button 5", true, engine::Key::Tab},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cues.clear();
    std::shared_ptr<ModeStartState> start;
    if (c.modeB) {
      start = std::make_shared<ModeBStartState>();
    } else {
      start = std::make_shared<ModeAStartState>();
    }
    RunFlow({start, std::make_shared<ModeAPlaySessionState>(), std::make_shared<ModeBPlaySessionState>()});
    ASSERT_TRUE(world.StepUntil([&] { return start->Sender() != nullptr; }, 60));
    world.Step(30);  // the open animation
    SubmitCounter menu;
    *start->Sender() = MenuCommandSender::CreateWithCount(&menu, 1);
    int endedRepeats = 0;
    InputHook::ActiveRepeats()[0] = engine::rx::MakeDisposable([&] { ++endedRepeats; });

    engine::ScriptedInput::PressKey(c.key);
    world.Step(1);
    EXPECT_EQ(menu.submits, c.modeB ? 2 : 1) << "the binder's submit, then the start handler's";
    EXPECT_EQ(endedRepeats, c.modeB ? 1 : 0) << "the binder ends the running menu repeats";
    EXPECT_EQ(Count(std::string(SoundCueNames::Enter)), 1);
    EXPECT_EQ(flow->Status(), GameFlowStatus::TransitionRequested);
    EXPECT_EQ(flow->Index(), c.modeB ? 2 : 1) << "the mode's play session is requested";
    InputHook::ActiveRepeats()[0].reset();
    flow->Finish();
    engine::ScriptedInput::ReleaseKey(c.key);
    ASSERT_TRUE(world.StepUntil([&] { return run->IsCompleted(); }, 120));
    flow->Dispose();
  }
}

}  // namespace
}  // namespace game
