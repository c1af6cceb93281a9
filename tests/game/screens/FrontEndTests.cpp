// The front-end root and its own screens on the shipped views: what each front-end result starts,
// a second run, the main menu's play entry and its pending unlock notices, and the mode selection
// without its mode-B switch. (The keys of every quit answer and of the mode selection's back entry
// are driven end to end in tests/e2e.)

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/SceneManager.h"
#include "game/flow/FlowTargets.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "game/presentation/StageZones.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/ScreenFlowRoot.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/ui/ContentViews.h"
#include "game/ui/ITweenPanel.h"
#include "game/ui/OptionsViews.h"
#include "tests/game/flow/ScreenTestKit.h"
#include "tests/game/masterdata/MasterTestRows.h"

namespace game {
namespace {

using engine::Key;

class NoFadePanel final : public ITweenPanel {
 public:
  void ShowImmediate() override {}
  void HideImmediate() override {}
  void SetColor(const engine::Color&) override {}
  engine::Task<> ShowAsync(int) override { co_return; }
  engine::Task<> HideAsync(int) override {
    ++fadeOuts;
    co_return;
  }
  int fadeOuts = 0;
};

// Stands in for a mode session root: counts its runs; returns to the front end at once when told.
template <class TTarget>
class ModeStandIn final : public TTarget {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override {
    ++Runs;
    if (ReturnAtOnce) {
      // Sends the root flow back to its first state, the front end, as if the mode had been played
      // and left.
      this->Flow()->Restart();
      co_return;
    }
    // Otherwise the mode holds the flow, so a test can look at it while the root flow is still
    // running.
    co_await this->Flow()->WaitWhileRunningAsync(token);
  }
  int Runs = 0;
  bool ReturnAtOnce = false;
};
using ModeA = ModeStandIn<ModeASessionTarget>;
using ModeB = ModeStandIn<ModeBSessionTarget>;

class FrontEndTest : public testing::ScreenWorld {
 protected:
  std::shared_ptr<RootFlow> root;
  NoFadePanel panel;
  // Kept so that a test can see whether the run has ended and, through GetResult, with which
  // exception.
  engine::Task<> run;

  void SetUp() override {
    ScreenWorld::SetUp();
    engine::GameObject* display = engine::GameObject::Create("Display");
    display->AddComponent<ToggleableSceneObject>();
  }
  void TearDown() override {
    if (root) root->Dispose();
  }
  void UseShippedMasterData() { MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey); }
  ScreenFlowRoot& Front() const { return static_cast<ScreenFlowRoot&>(*root->States()[0]); }
  RootFlow& Sub() const { return *Front().SubFlow(); }
  ModeA& StandInA() const { return static_cast<ModeA&>(*root->States()[1]); }
  ModeB& StandInB() const { return static_cast<ModeB&>(*root->States()[2]); }
  void Start() {
    // This order fixes the indices 0, 1 and 2 that Front, StandInA and StandInB rely on; their
    // static casts would not notice a change.
    root = RootFlow::Create(context.get(), {std::make_shared<ScreenFlowRoot>(), std::make_shared<ModeA>(), std::make_shared<ModeB>()});
    root->Broadcast<ITweenPanel>(&panel);
    run = root->RunAsync(engine::CancellationToken::None());
  }
  // Steps until the main menu's view is open and takes input.
  void AwaitMainMenu() {
    // The index alone is not enough, because the view loads after the state starts. IsRunning also
    // keeps a sub-flow that has just finished at the menu from passing for a new visit. A failed
    // ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(world.StepUntil([&] { return Sub().IsRunning() && Sub().Index() == 0 && engine::FindObjectOfType<AddressableContentPanel>(); }, 120));
    // One second for the opening animation, after which the menu takes input.
    world.Step(60);
  }
  bool ViewsAlive() const {
    return engine::FindObjectOfType<MenuPanel>() || engine::FindObjectOfType<OptionsView>() ||
           engine::FindObjectOfType<AddressableContentPanel>();
  }
  int Runs(const std::string& state) const {
    int n = 0;
    // Runs are counted from log lines, over the whole log since it was last cleared, not per root
    // flow.
    for (const auto& m : world.Logs()) n += m.text.find("game::" + state + " | Running | run") != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(FrontEndTest, EachResultStartsItsModeOrEndsTheGameRootsSubFlowAndAnyOtherFails) {
  UseShippedMasterData();
  // 1 starts mode A and 2 mode B, 0 and 3 end the root flow normally, and 7 stands for a value
  // outside the known ones.
  for (int result : {1, 2, 0, 3, 7}) {
    SCOPED_TRACE(result);
    Start();
    AwaitMainMenu();
    // The result has to be in place before the sub-flow finishes, since the root then acts on it.
    Front().SetResult(result);
    Sub().Finish();  // as a screen that ends the front end does
    world.Step(30);
    EXPECT_FALSE(ViewsAlive()) << "the shared views and the menu's are released";
    EXPECT_EQ(StandInA().Runs, result == 1 ? 1 : 0);
    EXPECT_EQ(StandInB().Runs, result == 2 ? 1 : 0);
    if (result == 0 || result == 3) {
      EXPECT_TRUE(run.IsCompleted());
      EXPECT_EQ(root->Status(), GameFlowStatus::Finished);
    }
    if (result == 7) {
      ASSERT_TRUE(run.IsCompleted());
      // The exception is held in the finished task and comes out only when its result is asked
      // for.
      EXPECT_THROW(run.GetResult(), engine::ArgumentOutOfRangeException);
    }
    root->Dispose();
    world.Step(2);
  }
}

TEST_F(FrontEndTest, ASecondRunStartsAtTheMainMenuAgainAndTheResultIsNotReset) {
  UseShippedMasterData();
  Start();
  // Set before the front end ends, so that mode A's first run hands control straight back.
  StandInA().ReturnAtOnce = true;
  AwaitMainMenu();
  Front().SetResult(1);
  Sub().Finish();
  AwaitMainMenu();
  EXPECT_EQ(StandInA().Runs, 1);
  EXPECT_EQ(Runs("ScreenFlowRoot"), 2);
  EXPECT_EQ(Runs("MainMenuState"), 2) << "the finished sub-flow started at the main menu again";
  EXPECT_EQ(panel.fadeOuts, 2) << "each entry asks for the fade-out (skipped once the panel is hidden)";
  // The second run has to hold, or mode A would send the flow round to the front end again.
  StandInA().ReturnAtOnce = false;
  Sub().Finish();  // a screen that finishes without setting a result
  world.Step(30);
  EXPECT_EQ(StandInA().Runs, 2) << "the result 1 of the first run still holds";
}

TEST_F(FrontEndTest, PlayGoesThroughTheOpeningMovieUntilItsSeenFlagIsSet) {
  UseShippedMasterData();
  for (bool seen : {false, true}) {
    SCOPED_TRACE(seen);
    SaveManager::Instance().SetFlagC(seen);
    // The world is shared by both passes, so without this the second would also count the first
    // one's runs.
    world.ClearLogs();
    Start();
    AwaitMainMenu();
    // Drops the cues of the menu's opening, so the count below covers only the key press and what
    // follows.
    TakeCues();
    Tap(Key::Enter);
    world.Step(30);
    EXPECT_EQ(Runs("MovieStandIn<game::ModeSelectState>"), seen ? 0 : 1);
    EXPECT_EQ(Runs("ModeSelectState"), 1);
    const std::vector<std::string> cues = TakeCues();
    EXPECT_EQ(std::count(cues.begin(), cues.end(), std::string(SoundCueNames::Enter)), 1);
    root->Dispose();
    world.Step(2);
  }
}

class FrontEndOwnDataTest : public FrontEndTest {
 protected:
  void Load(bool modeB, bool withSwitch = true) {
    MasterDatabaseBuilder builder;
    // obj0 is enabled and off is not, so of the two achievements only aOn has a reward that can be
    // given.
    builder.Append<ObjectMaster>({testing::MakeObject("obj0"), testing::MakeObject("off", false)});
    builder.Append<AchievementMaster>({AchievementMaster("aOn", "obj0", "", "", 1, ""), AchievementMaster("aOff", "off", "", "", 1, "")});
    // Without the switch the builder gets no such row at all, which is a different case from a row
    // that is turned off.
    if (withSwitch) builder.Append<FeatureSwitchMaster>({FeatureSwitchMaster("mode_b", "Mode B", modeB)});
    MasterDataStore::Instance().Load(builder.Build());
  }
};

TEST_F(FrontEndOwnDataTest, PendingUnlocksWithoutAnEnabledRewardStayAndTheMenuOpens) {
  Load(true);
  *SaveManager::Instance().GetPendingUnlockIds() = {"aOff", "aGone"};
  Start();
  AwaitMainMenu();
  world.Step(30);
  EXPECT_EQ(Sub().Index(), 0) << "the menu is open";
  // aOff has a disabled reward and aGone has no row, so neither is due, and both stay in the list
  // in their order.
  EXPECT_EQ(*SaveManager::Instance().GetPendingUnlockIds(), (std::vector<std::string>{"aOff", "aGone"}));
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "aGone has no achievement or reward row"));
  EXPECT_TRUE(AchievementManager::Instance()->RecentUnlocks().empty());
}

TEST_F(FrontEndOwnDataTest, DuePendingUnlocksMoveToTheSelectionScreenAndTheMenuNeverOpens) {
  Load(true);
  *SaveManager::Instance().GetPendingUnlockIds() = {"aOff", "aOn"};
  // Puts the time back to its zero value, so that any save made by the hand-over shows as a
  // difference.
  SaveManager::Instance().SetLastSaved({});
  Start();
  ASSERT_TRUE(world.StepUntil([&] { return Sub().Index() == 13; }, 300)) << "the selection screen of new unlocks";
  // Only aOn moves over; aOff keeps its place among the pending ones.
  EXPECT_EQ(AchievementManager::Instance()->RecentUnlocks(), std::vector<std::string>{"aOn"});
  EXPECT_EQ(*SaveManager::Instance().GetPendingUnlockIds(), std::vector<std::string>{"aOff"});
  EXPECT_NE(SaveManager::Instance().LastSaved(), std::chrono::system_clock::time_point{}) << "saved";
  EXPECT_EQ(panel.fadeOuts, 1) << "the cover fades before the hand-over";
}

TEST_F(FrontEndOwnDataTest, WithoutTheModeBSwitchPlayStartsModeAAtOnce) {
  // A switch that is off and one that is missing both lead straight to mode A, but only the
  // missing one logs a warning. The log is not cleared between passes, so the pass that expects no
  // warning has to come first.
  for (bool withSwitch : {true, false}) {
    SCOPED_TRACE(withSwitch);
    Load(false, withSwitch);
    // With this flag set the play entry skips the opening movie.
    SaveManager::Instance().SetFlagC(true);
    Start();
    AwaitMainMenu();
    TakeCues();
    Tap(Key::Enter);
    world.Step(30);
    EXPECT_EQ(StandInA().Runs, 1);
    EXPECT_EQ(Front().Result(), 1);
    const std::vector<std::string> cues = TakeCues();
    EXPECT_EQ(std::count(cues.begin(), cues.end(), std::string(SoundCueNames::PanelOpen)), 0) << "nothing is shown";
    EXPECT_EQ(world.HasLog(engine::LogType::Warning, "no mode-B switch"), !withSwitch);
    root->Dispose();
    world.Step(2);
  }
}

}  // namespace
}  // namespace game
