// The start-up sequence in a test world: from the bootstrap's Start through the root flow's four
// states to the quit request, with and without a store client, and the ways out of it (the
// component destroyed while it waits, a missing scene singleton), with the scopes it releases.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/testing/TestWorld.h"
#include "game/boot/GameBootstrap.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/presentation/SceneProviderA.h"
#include "game/presentation/SceneProviderB.h"
#include "game/rootflow/QuitState.h"
#include "game/screens/ScreenFlowRoot.h"
#include "tests/game/boot/FrontEndDriver.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/input/InputSystemManager.h"
#include "game/services/ranking/NullRankingService.h"
#include "game/services/ranking/SteamRankingService.h"
#include "game/services/steam/SteamClientHost.h"
#include "game/services/steam/SteamStatus.h"
#include "game/ui/TweenPanel.h"

namespace game {
namespace {

using engine::GameObject;

// What the scene holds besides the bootstrap.
struct SceneSetup {
  bool providerB = true;
  bool achievements = true;
  bool playfield = false;  // the front end's first result starts a play of mode A on it
};

class GameBootstrapTest : public ::testing::Test {
 protected:
  // The boot scene's objects: input manager (a "Menu" map current, the game's "Game" map beside it),
  // achievement manager, the three scene components and the bootstrap with its two tuning assets.
  void Build(SceneSetup setup = {}) {
    inputObject = GameObject::Create("Input");
    player = inputObject->AddComponent<engine::PlayerInput>();
    player->SetDefaultActionMap("Menu");
    player->SetActions(engine::InputActionAsset::FromJson(
        R"({"maps": [{"name": "Menu", "actions": [], "bindings": []},
                     {"name": "Game", "actions": [], "bindings": []}]})"));
    inputObject->AddComponent<InputSystemManager>();
    if (setup.achievements) GameObject::Create("Achievements")->AddComponent<AchievementManager>();
    GameObject::Create("ProviderA")->AddComponent<SceneProviderA>();
    if (setup.providerB) GameObject::Create("ProviderB")->AddComponent<SceneProviderB>();
    boottest::AddFadePanel();
    if (setup.playfield) engine::Instantiate(engine::AssetDatabase::Load<GameObject>("prefabs/Playfield").Get());
    bootObject = GameObject::Create("Bootstrap");
    boot = bootObject->AddComponent<GameBootstrap>();
    boot->SetModeAParameters(engine::MakeObject<GameParameters>());
    boot->SetModeBParameters(engine::MakeObject<GameParameterAsset>());
  }
  static bool AnyLeaseInUse() {
    return SceneComponentRequest<SceneProviderA>::Instance().InUse() ||
           SceneComponentRequest<SceneProviderB>::Instance().InUse() ||
           SceneComponentRequest<TweenPanel>::Instance().InUse();
  }
  // Steps until the engine is asked to quit: the front end starts mode A, the play ends once an
  // object is held, and the next front end quits.
  bool StepUntilQuitEndingThePlay(GameBootstrap* bootstrap) {
    bool played = false;
    return world.StepUntil([&] {
      boottest::PlayOnceThenQuit(bootstrap->Flow(), played);
      return engine::Application::IsQuitRequested();
    }, 1800);
  }
  std::string CurrentMap() const { return player->CurrentActionMap() ? player->CurrentActionMap()->Name() : ""; }

  engine::testing::TestWorld world;
  GameObject* inputObject = nullptr;
  engine::PlayerInput* player = nullptr;
  GameObject* bootObject = nullptr;
  engine::Ref<GameBootstrap> boot;
};

TEST_F(GameBootstrapTest, BootsThroughTheFourRootStatesAndAsksTheEngineToQuit) {
  engine::steamworks::testing::SetFaults("offline");
  engine::Application::SetTargetFrameRate(30);
  Build({.playfield = true});
  EXPECT_THROW(boot->GetActions(), engine::InvalidOperationException);
  world.Step();
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  ASSERT_NE(boot->SharedData(), nullptr);
  EXPECT_EQ(boot->ModeAResult()->Parameters(), boot->ModeAParameters());
  EXPECT_EQ(boot->ModeBResult()->BoardName(), std::string(ModeBPlayResult::BoardSuffix));
  const std::shared_ptr<RankingManager> ranking = boot->Ranking();
  ASSERT_NE(ranking, nullptr);
  EXPECT_NE(dynamic_cast<NullRankingService*>(ranking->Online()), nullptr) << "no store client: the do-nothing service";
  EXPECT_TRUE(world.HasLog(engine::LogType::Log, "the service that does nothing"));
  EXPECT_FALSE(SteamStatus::IsReady());
  ASSERT_EQ(ranking->Boards().size(), 2u);
  EXPECT_EQ(ranking->Boards()[0], boot->ModeAResult());
  EXPECT_EQ(ranking->Boards()[1], boot->ModeBResult());
  EXPECT_EQ(engine::Log::GetStackTraceType(engine::LogType::Assert), engine::StackTraceLogType::None);

  // The three components stay in use until the flow has ended (the quit state asks to quit in the
  // frame it runs; the start-up sequence releases them when the flow's run returns).
  bool played = false;
  ASSERT_TRUE(world.StepUntil([&] {
    boottest::PlayOnceThenQuit(boot->Flow(), played);
    return boot->Flow() != nullptr && boot->Flow()->Index() == 2 && boottest::FrontEndRoot(boot->Flow())->Result() == 3;
  }, 1800));
  EXPECT_TRUE(played) << "mode A was played first, then the front end quit";
  const std::shared_ptr<RootFlow> flow = boot->Flow();
  EXPECT_TRUE(SceneComponentRequest<SceneProviderA>::Instance().InUse());
  EXPECT_TRUE(SceneComponentRequest<SceneProviderB>::Instance().InUse());
  EXPECT_TRUE(SceneComponentRequest<TweenPanel>::Instance().InUse());
  EXPECT_FALSE(flow->IsDead());
  EXPECT_FALSE(ranking->IsDisposed());
  ASSERT_TRUE(world.StepUntil([] { return engine::Application::IsQuitRequested(); }));
  EXPECT_EQ(engine::Application::ExitCode(), 0);
  EXPECT_NE(dynamic_cast<QuitState*>(flow->States()[static_cast<size_t>(flow->Index())].get()), nullptr);
  EXPECT_TRUE(flow->IsDead());
  EXPECT_FALSE(AnyLeaseInUse());
  EXPECT_TRUE(ranking->IsDisposed());
  EXPECT_EQ(boot->Ranking(), nullptr);
  EXPECT_EQ(CurrentMap(), "Game");
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);
  EXPECT_EQ(world.CountLogs(engine::LogType::Error), 0);
}

TEST_F(GameBootstrapTest, TheShippedBootSceneRunsToTheQuitRequest) {
  engine::SceneManager::LoadScene("scenes/boot");
  auto* shipped = engine::FindObjectOfType<GameBootstrap>();
  ASSERT_NE(shipped, nullptr);
  ASSERT_NE(shipped->ModeAParameters(), nullptr);
  ASSERT_NE(shipped->ModeBParameters(), nullptr);
  EXPECT_FLOAT_EQ(shipped->ModeBParameters()->TimeLimitSeconds(), 180.0f);
  ASSERT_TRUE(StepUntilQuitEndingThePlay(shipped));
  EXPECT_EQ(engine::Application::ExitCode(), 0);
  ASSERT_TRUE(shipped->ActionScope().has_value());
  EXPECT_NE(shipped->GetActions().Slot(6), nullptr) << "the game's map holds the throw button";
  EXPECT_EQ(world.CountLogs(engine::LogType::Error), 0);
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);
}

TEST_F(GameBootstrapTest, WithAnInitialisedStoreClientTheRankingUsesTheStoresLeaderboards) {
  Build({.playfield = true});
  world.Step();
  ASSERT_NE(boot->Ranking(), nullptr);
  EXPECT_NE(dynamic_cast<SteamRankingService*>(boot->Ranking()->Online()), nullptr);
  EXPECT_TRUE(world.HasLog(engine::LogType::Log, "the store's leaderboards"));
  EXPECT_TRUE(SteamStatus::IsReady()) << "the service's initialisation set up the store status";
  EXPECT_TRUE(StepUntilQuitEndingThePlay(boot.Get()));
}

TEST_F(GameBootstrapTest, DestroyedWhileTheRankingInitialisesOnlyTheRankingIsReleased) {
  Build();
  world.Step();  // Start ran; the ranking waits for the saved data
  const std::shared_ptr<RankingManager> ranking = boot->Ranking();
  ASSERT_NE(ranking, nullptr);
  ASSERT_FALSE(ranking->Local()->IsInitialized());
  engine::Object::DestroyImmediate(bootObject);
  world.Step(3);
  EXPECT_TRUE(ranking->IsDisposed());
  EXPECT_EQ(boot.Raw()->Ranking(), nullptr);
  EXPECT_EQ(boot.Raw()->Flow(), nullptr) << "no flow is built";
  EXPECT_FALSE(AnyLeaseInUse());
  EXPECT_EQ(CurrentMap(), "Menu") << "the game's map was never bound";
  EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(GameBootstrapTest, DestroyedWhileProviderBIsAwaitedTheFlowRunsWithTheCancelledToken) {
  Build({.providerB = false});
  ASSERT_TRUE(world.StepUntil([] { return SceneComponentRequest<SceneProviderB>::Instance().InUse(); }));
  world.Step(2);
  const std::shared_ptr<RootFlow> flow = boot->Flow();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->Status(), GameFlowStatus::None) << "the flow waits for its components";
  engine::Object::DestroyImmediate(bootObject);
  world.Step(3);
  // Both acquisitions ended without an error and the flow ran with the cancelled token: the boot
  // state passed on, the splash state's view load saw the cancellation and ended the flow's run
  // there, so the engine was never asked to quit.
  EXPECT_EQ(flow->Index(), 1);
  EXPECT_TRUE(flow->IsDead());
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  EXPECT_FALSE(AnyLeaseInUse());
  EXPECT_EQ(boot.Raw()->Ranking(), nullptr);
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0) << "cancellation is not an error";
}

TEST_F(GameBootstrapTest, DestroyingTheBootstrapsObjectRestoresTheActionMapWhenTheInputManagerIsThere) {
  Build();
  ASSERT_TRUE(world.StepUntil([&] { return boot->ActionScope().has_value(); }));
  EXPECT_EQ(CurrentMap(), "Game");
  EXPECT_EQ(boot->GetActions().Slot(0), nullptr) << "the test's map has no actions";
  engine::Object::DestroyImmediate(bootObject);
  EXPECT_EQ(CurrentMap(), "Menu");
}

TEST_F(GameBootstrapTest, DestroyingTheBootstrapsObjectAfterTheInputManagerDoesNothing) {
  Build();
  ASSERT_TRUE(world.StepUntil([&] { return boot->ActionScope().has_value(); }));
  engine::Object::DestroyImmediate(inputObject->GetComponent<InputSystemManager>());
  world.ClearLogs();
  engine::Object::DestroyImmediate(bootObject);
  EXPECT_EQ(CurrentMap(), "Game");
  EXPECT_EQ(world.CountLogs(engine::LogType::Error), 0);
}

TEST_F(GameBootstrapTest, AStepThatThrowsEndsTheSequenceAndReleasesWhatItHeld) {
  Build({.achievements = false});
  ASSERT_TRUE(world.StepUntil([&] { return world.CountLogs(engine::LogType::Exception) > 0; }, 10));
  EXPECT_TRUE(world.HasLog(engine::LogType::Exception, "NullReferenceException"));
  EXPECT_EQ(boot->Ranking(), nullptr);
  EXPECT_EQ(boot->Flow(), nullptr);
  EXPECT_FALSE(boot->ActionScope().has_value());
}

}  // namespace
}  // namespace game
