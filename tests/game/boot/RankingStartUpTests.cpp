// The rankings in the real start-up: the manager the start-up hands to the flow, used as the play
// modes use it while the start-up waits for a scene component, on the shipped leaderboards and
// under the store's fault switches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/boot/GameBootstrap.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/presentation/SceneProviderA.h"
#include "game/presentation/SceneProviderB.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/input/InputSystemManager.h"
#include "game/services/ranking/NullRankingService.h"
#include "game/services/ranking/RankingCategory.h"
#include "game/services/ranking/SteamRankingService.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/TweenPanel.h"

#include "tests/game/boot/FrontEndDriver.h"

namespace game {
namespace {

namespace st = engine::steamworks::testing;
using engine::GameObject;
using engine::testing::TestWorld;

// Pauses the start-up at its wait for SceneProviderB, when the root flow exists and the bootstrap
// already holds a ranking manager, and lets the tests call that manager directly. A test calls
// Start with a fault string, then awaits its tasks through Run or steps the clock by hand, and
// ends with Finish. Finish supplies the awaited component and drives the flow through one play to
// the quit request, which shows that the ranking outcome under test did not stop the game. The
// fixture's own shared pointer to the manager lets Finish check its disposal after the bootstrap
// has dropped it.
class RankingStartUpTest : public ::testing::Test {
 protected:
  // The boot scene without provider B, so the start-up holds once the flow has the ranking manager.
  void Start(const char* faults) {
    // The faults must be set before the bootstrap exists, because the start-up chooses its online
    // service while it runs: with "offline" it takes the NullRankingService. Set later, they would
    // come after that choice.
    st::SetFaults(faults);
    GameObject* input = GameObject::Create("Input");
    auto* player = input->AddComponent<engine::PlayerInput>();
    player->SetDefaultActionMap("Menu");
    // The start-up switches from "Menu" to "Game", so both maps must exist. Neither has actions,
    // so no input can pick a mode, and PlayOnceThenQuit has to end the front end instead.
    player->SetActions(engine::InputActionAsset::FromJson(
        R"({"maps": [{"name": "Menu", "actions": [], "bindings": []},
                     {"name": "Game", "actions": [], "bindings": []}]})"));
    input->AddComponent<InputSystemManager>();
    // Without this component the start-up ends in an exception and leaves neither a ranking
    // manager nor a flow.
    GameObject::Create("Achievements")->AddComponent<AchievementManager>();
    GameObject::Create("ProviderA")->AddComponent<SceneProviderA>();
    boottest::AddFadePanel();
    boot = GameObject::Create("Bootstrap")->AddComponent<GameBootstrap>();
    boot->SetModeAParameters(engine::MakeObject<GameParameters>());
    boot->SetModeBParameters(engine::MakeObject<GameParameterAsset>());
    // InUse turns true once provider B has been asked for, even though no object can answer yet,
    // so it marks the point where the sequence stands still.
    ASSERT_TRUE(world.StepUntil([] { return SceneComponentRequest<SceneProviderB>::Instance().InUse(); }));
    ASSERT_NE(boot->Flow(), nullptr) << "the root flow is built and has the ranking manager";
    // A shared copy, since boot->Ranking() is null once the sequence has released the manager.
    manager = boot->Ranking();
    ASSERT_NE(manager, nullptr);
  }
  // Lets the start-up go on to its end: the front end starts a play on the playfield, which ends at
  // once through its end zone, and the next front end quits.
  void Finish() {
    // Both objects are added before the next frame is stepped: provider B ends the wait, and the
    // play of mode A then needs the playfield.
    engine::Instantiate(engine::AssetDatabase::Load<GameObject>("prefabs/Playfield").Get());
    GameObject::Create("ProviderB")->AddComponent<SceneProviderB>();
    // Kept outside the lambda because it must last across frames: while it is false the front end
    // ends with result 1 (mode A), and from the first held object on with 3 (quit).
    bool played = false;
    ASSERT_TRUE(world.StepUntil([&] {
      boottest::PlayOnceThenQuit(boot->Flow(), played);
      return engine::Application::IsQuitRequested();
    }, 1800));
    EXPECT_EQ(engine::Application::ExitCode(), 0);
    EXPECT_TRUE(manager->IsDisposed());
  }
  // Steps the world until the task completes, for at most the given number of frames. The check is
  // an EXPECT because gtest's ASSERT macros need a function returning void.
  template <class T>
  T Run(engine::Task<T> task, int frames = 60) {
    EXPECT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, frames));
    return task.GetResult();
  }
  // Mode A's play result is itself the ranking board, the same object the manager lists first in
  // Boards().
  const IRankingBoard& BoardA() const { return *boot->ModeAResult(); }

  TestWorld world;
  engine::Ref<GameBootstrap> boot;
  std::shared_ptr<RankingManager> manager;
};

TEST_F(RankingStartUpTest, ASubmissionLeavesTheScoreOnTheThreeBoardsAndInTheProgress) {
  Start("");
  ASSERT_NE(dynamic_cast<SteamRankingService*>(manager->Online()), nullptr);
  const IRankingBoard& board = BoardA();
  // The last detail, 21, is also what the local score is given, and it comes back as the last
  // field of each fetched entry.
  const std::vector<int32_t> details{12, 4, 21};
  // The submitting state's order.
  manager->TryAddLocalScore(board, 70000, details[2]);
  EXPECT_EQ(manager->GetLocalBestEntry(board).Score, 70000);
  // Fetched before the upload because UploadScoreAsync takes the player's present entries as an
  // argument. A missing entry counts as success with score 0, not as a failure.
  const RankingEntriesResult before = Run(manager->FetchOwnEntriesAsync(board, {}));
  ASSERT_EQ(before.Status(), RankingStatus::Success);
  for (const RankingEntry& e : *before.Entries()) EXPECT_EQ(e.Score, 0) << "the player is on no board yet";
  EXPECT_EQ(Run(manager->UploadScoreAsync(board, 70000, details, *before.Entries(), {})), RankingStatus::Success);
  const RankingEntriesResult after = Run(manager->FetchOwnEntriesAsync(board, {}));
  ASSERT_EQ(after.Status(), RankingStatus::Success);
  for (const RankingEntry& e : *after.Entries()) EXPECT_EQ(e, (RankingEntry{"Player", 1, 70000, 21}));
  const RankingBoardResult top = Run(manager->FetchTopEntriesAsync(board, {}));
  ASSERT_EQ(top.Status(), RankingStatus::Success);
  EXPECT_EQ((*top.Categories())[0].Entries()->size(), 50u) << "the 80-entry board gives its top 50";
  for (const RankingEntriesResult& category : *top.Categories()) {
    EXPECT_EQ(category.Entries()->front(), (RankingEntry{"Player", 1, 70000, 21}));
  }
  EXPECT_TRUE(manager->HasNoFailedCategory(board));
  // Reads the store's boards directly, past the manager, and compares the whole details list; a
  // RankingEntry shows only its last value.
  for (int i = 0; i < 3; ++i) {
    const auto entries = st::BoardEntries(RankingCategoryNames::LeaderboardName(i, ""));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().score, 70000);
    EXPECT_EQ(entries.front().details, details);
  }
  // A score sent to this board by mistake would show as an extra row beyond the 12.
  EXPECT_TRUE(st::BoardEntries("AllTime_TimeAttack").size() == 12u) << "mode B's boards untouched";
  // The progress holds the local score; saved, the file carries it.
  ASSERT_EQ(SaveManager::Instance().GetLocalRankingA()->size(), 1u);
  EXPECT_EQ(SaveManager::Instance().GetLocalRankingA()->front().Score, 70000);
  // Save leaves the write pending; FlushPending carries it out at once, so no frames need stepping
  // before the result is checked.
  SaveManager::Instance().Save();
  ASSERT_TRUE(SaveManager::Instance().FlushPending());
  Finish();
}

// The whole result reports Success while each category inside it reports None, so code that shows
// rankings has to look at the category's status as well.
TEST_F(RankingStartUpTest, OfflineTheDoNothingServiceReportsNothingInEveryCategory) {
  Start("offline");
  ASSERT_NE(dynamic_cast<NullRankingService*>(manager->Online()), nullptr);
  const RankingBoardResult top = Run(manager->FetchTopEntriesAsync(BoardA(), {}));
  ASSERT_EQ(top.Status(), RankingStatus::Success);
  for (const RankingEntriesResult& category : *top.Categories()) EXPECT_EQ(category.Status(), RankingStatus::None);
  const RankingEntriesResult own = Run(manager->FetchOwnEntriesAsync(BoardA(), {}));
  EXPECT_EQ(own.Status(), RankingStatus::Success);
  for (RankingCategory c : RankingCategoryNames::OnlineCategories()) {
    EXPECT_EQ(manager->OwnEntryCaches().GetOrCreate(BoardA()).Get(c).Status(), RankingStatus::None);
  }
  Finish();
}

// Here the store service is chosen but fails to initialise, unlike the offline case. Online calls
// answer NotInitialized instead of hanging or throwing, and local scores are still accepted
// because they do not depend on the online service.
TEST_F(RankingStartUpTest, WithTheStatsRefusedTheGameRunsAndTheOnlineRankingsReportNotInitialised) {
  Start("stats-refused");
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "online ranking service is offline"));
  EXPECT_TRUE(manager->Local()->IsInitialized()) << "the saved data loaded";
  EXPECT_FALSE(manager->Online()->IsInitialized());
  EXPECT_EQ(Run(manager->FetchTopEntriesAsync(BoardA(), {})).Status(), RankingStatus::NotInitialized);
  EXPECT_EQ(Run(manager->FetchOwnEntriesAsync(BoardA(), {})).Status(), RankingStatus::NotInitialized);
  EXPECT_EQ(Run(manager->UploadScoreAsync(BoardA(), 5, {0, 0, 1}, {{}, {}, {}}, {})), RankingStatus::NotInitialized);
  EXPECT_TRUE(manager->TryAddLocalScore(BoardA(), 5, 1));
  Finish();
}

TEST_F(RankingStartUpTest, AFindNeverAnsweredTimesOutAfterFiveSeconds) {
  Start("find=silent");
  // The task is kept rather than passed to Run, because it has to be seen unfinished first. The
  // two steps bracket the limit: at 4.9 seconds it is still waiting, at 5.1 it has timed out.
  engine::Task<RankingBoardResult> top = manager->FetchTopEntriesAsync(BoardA(), {});
  world.StepSeconds(4.9f);
  EXPECT_FALSE(top.IsCompleted());
  world.StepSeconds(0.2f);
  ASSERT_TRUE(top.IsCompleted());
  EXPECT_EQ(top.GetResult().Status(), RankingStatus::TimedOut);
  EXPECT_FALSE(manager->HasNoFailedCategory(BoardA()));
  Finish();
}

TEST_F(RankingStartUpTest, AFailedDownloadIsCachedAsFailed) {
  Start("download=io-fail");
  EXPECT_EQ(Run(manager->FetchOwnEntriesAsync(BoardA(), {})).Status(), RankingStatus::Failed);
  EXPECT_EQ(manager->OwnEntryCaches().GetOrCreate(BoardA()).Get(RankingCategory::AllTime).Status(),
            RankingStatus::Failed);
  // Only the player's own entries were fetched in this test, and only the top entries in the
  // time-out test, yet both turn this false: a failure of either kind of fetch counts.
  EXPECT_FALSE(manager->HasNoFailedCategory(BoardA()));
  Finish();
}

}  // namespace
}  // namespace game
