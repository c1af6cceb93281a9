// The client host's life with the store client, and the store status it feeds.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/steamworks/CallResult.h"
#include "engine/steamworks/SteamApi.h"
#include "engine/steamworks/SteamUserStats.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/services/ranking/RankingManager.h"
#include "game/services/ranking/SteamLocalRanking.h"
#include "game/services/ranking/SteamRankingException.h"
#include "game/services/ranking/SteamRankingService.h"
#include "game/services/save/SaveManager.h"
#include "game/services/steam/SteamClientHost.h"
#include "game/services/steam/SteamStatus.h"

namespace game {
namespace {

namespace st = engine::steamworks::testing;
using engine::LogType;
using engine::testing::TestWorld;

// Follows the client host and the store status through a store client whose faults, device flag
// and call counts are reached through a test API. Each test creates its own TestWorld first, and
// those that need a fault set it before the client is brought up or the stats are requested. The
// host tests go from the first request through frame steps to destruction, and the status tests
// check how the stats' answer becomes readiness. The ranking tests show that initialising the
// online service sets that status up before the save loads. Call counts are compared with exact
// numbers, so every test relies on them starting at zero.
TEST(SteamClientHostTest, AskingInitializedTwiceMakesOneHostWithTheClientUp) {
  TestWorld world;
  EXPECT_TRUE(SteamClientHost::Initialized());
  EXPECT_TRUE(SteamClientHost::Initialized());
  EXPECT_EQ(engine::FindObjectsOfType<SteamClientHost>().size(), 1u);
  EXPECT_EQ(st::CallCount("SteamAPI_Init"), 1);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamClient_SetWarningMessageHook"), 1);
  EXPECT_TRUE(engine::steamworks::SteamAPI_IsInitialized());
}

TEST(SteamClientHostTest, TheHostSurvivesSceneLoads) {
  TestWorld world;
  SteamClientHost* host = SteamClientHost::Instance();
  world.LoadEmptyScene("elsewhere");
  // The same pointer shows the host was not recreated by the load, and the count below shows that
  // no second one was added beside it.
  EXPECT_EQ(SteamClientHost::Instance(), host);
  EXPECT_EQ(engine::FindObjectsOfType<SteamClientHost>().size(), 1u);
}

TEST(SteamClientHostTest, TheHostPumpsEveryFrameAndOnlyTheInstanceShutsTheClientDown) {
  TestWorld world;
  SteamClientHost* host = SteamClientHost::Instance();
  bool delivered = false;
  engine::steamworks::CallResult<engine::steamworks::LeaderboardFindResult_t> r;
  // The answer comes back through the call result, and the test never pumps by itself, so only the
  // world step below can deliver it. The flag is declared before the call result and so outlives
  // the callback that writes to it.
  r.Set(engine::steamworks::SteamAPI_ISteamUserStats_FindLeaderboard("any"), [&](auto&, bool) { delivered = true; });
  world.Step();
  EXPECT_TRUE(delivered) << "the host's update ran the pump";

  // A second host starts nothing new and leaves the client running when it goes.
  auto* second = engine::GameObject::Create("second")->AddComponent<SteamClientHost>();
  EXPECT_EQ(SteamClientHost::Instance(), host);
  engine::Object::DestroyImmediate(second->GetGameObject());
  EXPECT_TRUE(engine::steamworks::SteamAPI_IsInitialized());
  EXPECT_EQ(st::CallCount("SteamAPI_Shutdown"), 0);

  // Destroying the registered host moves the shutdown count from 0 to 1, so the second host's end
  // contributed nothing to it.
  engine::Object::DestroyImmediate(host->GetGameObject());
  EXPECT_FALSE(engine::steamworks::SteamAPI_IsInitialized());
  EXPECT_EQ(st::CallCount("SteamAPI_Shutdown"), 1);
}

TEST(SteamClientHostTest, TheClientsWarningsAreLogged) {
  TestWorld world;
  ASSERT_TRUE(SteamClientHost::Initialized());
  // The stats are requested first, so the lookup below is refused for its unknown name and not for
  // want of stats.
  ASSERT_TRUE(engine::steamworks::SteamAPI_ISteamUserStats_RequestCurrentStats());
  bool achieved = false;
  EXPECT_FALSE(engine::steamworks::SteamAPI_ISteamUserStats_GetAchievement("NOPE", &achieved));
  EXPECT_TRUE(world.HasLog(LogType::Warning, "NOPE"));
}

TEST(SteamClientHostTest, OfflineNothingIsPumpedHookedOrShutDown) {
  TestWorld world;
  // The fault has to be in place before the first Initialized(), because that call is what tries
  // to start the client.
  st::SetFaults("offline");
  EXPECT_FALSE(SteamClientHost::Initialized());
  SteamStatus::Setup();
  EXPECT_TRUE(world.HasLog(LogType::Warning, "not initialised"));
  EXPECT_FALSE(SteamStatus::IsReady());
  EXPECT_FALSE(SteamStatus::IsSteamDeck());
  // With no client there is nothing to wait for: the task is already complete with false, before
  // any frame has run.
  engine::Task<bool> wait = SteamStatus::WaitForStatsAsync();
  ASSERT_TRUE(wait.IsCompleted());
  EXPECT_FALSE(wait.GetResult());
  // A frame and the host's destruction are where a host with a running client pumps and shuts
  // down, so both happen before the zero counts are read.
  world.Step();
  engine::Object::DestroyImmediate(SteamClientHost::Instance()->GetGameObject());
  EXPECT_EQ(st::CallCount("SteamAPI_ManualDispatch_RunFrame"), 0);
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamClient_SetWarningMessageHook"), 0);
  EXPECT_EQ(st::CallCount("SteamAPI_Shutdown"), 0);
  EXPECT_EQ(world.CountLogs(LogType::Error), 0);
}

TEST(SteamStatusTest, SetupReadsTheStatsAndTheDeck) {
  TestWorld world;
  st::SetOnDeck(true);
  SteamStatus::Setup();
  EXPECT_TRUE(SteamStatus::IsReady());
  EXPECT_TRUE(SteamStatus::IsSteamDeck());
  EXPECT_TRUE(world.HasLog(LogType::Log, "3141590")) << "the app id of content/store/app.json";
}

TEST(SteamStatusTest, RefusedStatsLeaveItNotReadyWithAnError) {
  TestWorld world;
  st::SetFaults("stats-refused");
  SteamStatus::Setup();
  EXPECT_FALSE(SteamStatus::IsReady());
  // Refused stats count as an error, while the offline start above gives a warning and no error.
  EXPECT_EQ(world.CountLogs(LogType::Error), 1);
}

TEST(SteamStatusTest, WaitingForStatsGivesUpAfterTenSecondsOfGameTime) {
  TestWorld world;
  ASSERT_TRUE(SteamClientHost::Initialized());
  engine::Task<bool> wait = SteamStatus::WaitForStatsAsync();
  // The two steps straddle the limit: 9.9 seconds leaves the wait pending, and 0.2 more makes 10.1
  // and ends it with false and one error.
  world.StepSeconds(9.9f);
  EXPECT_FALSE(wait.IsCompleted());
  world.StepSeconds(0.2f);
  ASSERT_TRUE(wait.IsCompleted());
  EXPECT_FALSE(wait.GetResult());
  EXPECT_EQ(world.CountLogs(LogType::Error), 1);

  SteamStatus::SetIsReady(true);
  engine::Task<bool> ready = SteamStatus::WaitForStatsAsync();
  world.Step();
  ASSERT_TRUE(ready.IsCompleted());
  EXPECT_TRUE(ready.GetResult());
  // The count is still 1, so the wait that succeeded logged no error of its own.
  EXPECT_EQ(world.CountLogs(LogType::Error), 1);
}

TEST(SteamRankingServiceTest, ItsInitialisationIsWhereTheStoreStatusIsSetUp) {
  TestWorld world;
  SteamRankingService service;
  EXPECT_FALSE(SteamStatus::IsReady());
  engine::Task<bool> init = service.InitializeAsync({});
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_TRUE(init.GetResult());
  EXPECT_TRUE(SteamStatus::IsReady()) << "set before anything after the online service (the save's load) runs";
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_RequestCurrentStats"), 1);
  // A repeated call gives false without throwing and requests no stats again, so false here means
  // nothing was done, unlike the exception that refused stats cause.
  engine::Task<bool> again = service.InitializeAsync({});
  EXPECT_FALSE(again.GetResult());
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamUserStats_RequestCurrentStats"), 1);
}

TEST(SteamRankingServiceTest, TheRankingsSetUpTheStoreStatusBeforeTheSavedDataLoads) {
  TestWorld world;
  RankingManager manager(std::make_unique<SteamLocalRanking>(10), std::make_unique<SteamRankingService>(), {});
  engine::Task<bool> init = manager.InitializeAsync({});
  // These two checks must come before any step: the first part of the initialisation has run
  // inside the call, while the load still needs frames.
  EXPECT_TRUE(SteamStatus::IsReady());
  EXPECT_FALSE(SaveManager::Instance().IsLoaded()) << "the status is set while the save has still to load";
  ASSERT_TRUE(world.StepUntil([&] { return init.IsCompleted(); }, 10));
  EXPECT_TRUE(init.GetResult());
  EXPECT_TRUE(SaveManager::Instance().IsLoaded());
}

TEST(SteamRankingServiceTest, WithStatsRefusedItFailsAndStaysUninitialised) {
  TestWorld world;
  st::SetFaults("stats-refused");
  SteamRankingService service;
  engine::Task<bool> init = service.InitializeAsync({});
  // The failure is kept in the task and thrown by GetResult(), not by the InitializeAsync call
  // itself.
  EXPECT_THROW(init.GetResult(), SteamRankingException);
  EXPECT_FALSE(service.IsInitialized());
  EXPECT_EQ(service.Client(), nullptr);
  st::SetFaults("");
  // The same service object is used again. Had the failed attempt marked it initialised, this call
  // would give false like any repeated one.
  engine::Task<bool> retry = service.InitializeAsync({});
  EXPECT_TRUE(retry.GetResult()) << "it can be initialised again";
}

}  // namespace
}  // namespace game
