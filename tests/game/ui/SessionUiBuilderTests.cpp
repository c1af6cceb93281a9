// The in-session user interface built on the shipped mode-A HUD with a real interaction registry
// and the game's action map, driven by scripted keys (Q option, E info, X cancel, Z submit, W up).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/GameFlow.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionNames.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/IPlaySessionControl.h"
#include "game/ui/InteractionRegistry.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"
#include "game/ui/SessionHud.h"
#include "game/ui/SessionUiBuilder.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using engine::Key;
using engine::ScriptedInput;
using engine::SimulationMode;

// Builds the in-session interface once per test and walks through it with scripted keys, checking
// which target the interaction registry holds as current. SetUp prepares content, save data, input
// and a HUD that is loaded but not opened; Build connects them and opens the HUD; Tap and Reach
// then move between the play target and the menus. The outcome shows in shared fixture state: the
// cues heard, the throw loop's pause, the physics mode, the running flag, and the reasons this
// recorder receives in order. Pause menu entries used are 1 for volume, 2 for replay, 3 for the
// info view and 4 for leaving.
struct Control final : IPlaySessionControl {
  void SetEndReason(int32_t reason) override { reasons.push_back(reason); }
  std::vector<int> reasons;
};

// A dual menu with one entry per list and a back entry.
constexpr const char* InfoPrefab = R"({"objects": [
  {"id": 1, "name": "Info", "components": [{"type": "Animator", "fields": {"m_Controller": "ui/anim/Panel"}},
    {"type": "DualMenuView", "fields": {"m_animator": 1, "m_menuA": 2, "m_menuB": 4, "m_backEntry": 6, "m_list": 1}},
                                            {"type": "ObjectListPanel", "fields": {"m_items": [6]}}]},
  {"id": 2, "name": "ListA", "parent": 1, "components": [{"type": "MenuListController", "fields": {"m_items": [3]}}]},
  {"id": 3, "name": "A0", "parent": 2, "components": [{"type": "ButtonMenuItem"}]},
  {"id": 4, "name": "ListB", "parent": 1, "components": [{"type": "MenuListController", "fields": {"m_items": [5]}}]},
  {"id": 5, "name": "B0", "parent": 4, "components": [{"type": "ButtonMenuItem"}]},
  {"id": 6, "name": "Back", "parent": 1, "components": [{"type": "ButtonMenuItem"}]}]})";

// A flow context as the session roots have it: an optional action-map scope.
struct FlowContext {
  std::optional<ActionMapScope> scope;
  InputActionSet actions;
  // No test creates a FlowContext. The type serves the explicit instantiation at the end, which
  // makes the compiler build the templated entry point against this shape.
  const std::optional<ActionMapScope>& ActionScope() const { return scope; }
  const InputActionSet& GetActions() const { return actions; }
};

class SessionUiBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path root = world.DataDir() / "content";
    std::filesystem::create_directories(root / "prefabs/hudtest");
    // The temporary stream closes at the end of this statement, so the prefab is completely
    // written before anything loads it.
    std::ofstream(root / "prefabs/hudtest/Info.json") << InfoPrefab;
    auto roots = engine::AssetDatabase::ContentRoots();
    // Placed in front of the shipped roots, which stay in the list for everything else the HUD
    // needs.
    roots.insert(roots.begin(), root);
    engine::AssetDatabase::SetContentRoots(roots);

    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    ASSERT_NO_FATAL_FAILURE(testing::LoadSave(world));

    const std::string input = R"({"objects": [{"id": 1, "name": "Input", "components": [
        {"type": "PlayerInput", "fields": {"m_actions": ")" +
                              std::string(GameInputAssetKey) + R"(", "m_defaultActionMap": ")" + std::string(GameActionMapName) +
                              R"("}}, {"type": "InputSystemManager"}]}]})";
    // The input objects enter the scene before the scope for the same action map is made, and that
    // scope replaces the empty one the fixture began with.
    engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), input, "input scene");
    scope = ActionMapScope(GameActionMapName);

    engine::Task<LoadedView<SessionHud>> hudLoad = ScreenViewExtensions::LoadViewAsync<SessionHud>(PlatformTextTables::ModeA().ModeAHudKey, {});
    ASSERT_TRUE(world.StepUntil([&] { return hudLoad.IsCompleted(); }, 30));
    hud = hudLoad.GetResult().View.Get();
    ASSERT_NE(hud, nullptr);
    // The throw loop sits on an object of its own, so its pause state can be read apart from the
    // HUD.
    throwLoop = engine::GameObject::Create("ThrowLoop")->AddComponent<ThrowPhaseController>();
    SoundApi::SetPlayObserver([this](std::string_view cue) { cues.push_back(std::string(cue)); });
  }
  void TearDown() override {
    // The observer refers to the fixture, so it is removed before the fixture is destroyed. The
    // registry is emptied while the world and the menus registered in it still exist.
    SoundApi::SetPlayObserver(nullptr);
    registry->Clear();
  }

  // Builds, opens the HUD and waits until the play target is current.
  void Build(bool waitForInput = true) {
    // The flow is reduced to two functions: one tells whether play is still running, the other
    // ends it and counts the call. Both work on fixture members, which outlive the built
    // interface's use of them.
    build = SessionUiBuilder::BuildWithAsync(hud, SessionUiFlow{[this] { return running; }, [this] {
                                                   running = false;
                                                   ++finishes;
                                                 }},
                                             scope.Actions(), registry, throwLoop, &control, "prefabs/hudtest/Info", {});
    ASSERT_TRUE(world.StepUntil([&] { return build.IsCompleted(); }, 60));
    build.GetResult();
    engine::Task<> open = hud->PlayAsync(true, {});
    ASSERT_TRUE(world.StepUntil([&] { return open.IsCompleted(); }, 120));
    ASSERT_TRUE(world.StepUntil([&] { return registry->IsCurrent(hud->PlayTarget()); }, 30));
    // Input is ignored for the first half second of play, so tests normally wait it out; passing
    // false lets a test examine that period itself.
    if (waitForInput) world.StepSeconds(0.5f);
    // Drops the cues of building and opening, so a test sees only those it causes.
    cues.clear();
  }
  // One frame with the key down and one with it up, so that a following Tap counts as a new press.
  void Tap(Key key) {
    ScriptedInput::PressKey(key);
    world.Step(1);
    ScriptedInput::ReleaseKey(key);
    world.Step(1);
  }
  // Until the target is current and opened (its on-enter action has run).
  bool Reach(MenuListView* target) {
    // The three extra frames also run when the wait fails. The result is returned so that the
    // caller's ASSERT names the step that got stuck.
    const bool reached = world.StepUntil([&] { return registry->IsCurrent(target); }, 60);
    world.Step(3);
    return reached;
  }

  // Declared first, so it exists before the keyboard is added below and is destroyed after the
  // other members.
  engine::testing::TestWorld world;
  engine::Keyboard& keyboard = ScriptedInput::AddKeyboard();
  ActionMapScope scope;
  SessionHud* hud = nullptr;
  ThrowPhaseController* throwLoop = nullptr;
  std::shared_ptr<InteractionRegistry> registry = std::make_shared<InteractionRegistry>();
  Control control;
  bool running = true;
  int finishes = 0;
  std::vector<std::string> cues;
  engine::Task<> build;
};

TEST_F(SessionUiBuilderTest, OptionPausesOnlyAfterHalfASecondAndCancelResumes) {
  Build(false);
  EXPECT_FALSE(hud->ReadyFlag().Value()) << "set false by the first switch";
  EXPECT_FALSE(throwLoop->IsPaused());
  EXPECT_EQ(engine::Physics::GetSimulationMode(), SimulationMode::FixedUpdate);
  // This tap falls inside the first half second and must be lost, not kept for later.
  Tap(Key::Q);
  world.Step(10);
  EXPECT_TRUE(registry->IsCurrent(hud->PlayTarget())) << "no input in the first 0.5 s";
  world.StepSeconds(0.5f);
  Tap(Key::Q);
  ASSERT_TRUE(Reach(hud->PauseMenu()));
  // Exactly one cue after two taps shows that the ignored one made no sound either.
  EXPECT_EQ(cues, std::vector<std::string>{std::string(SoundCueNames::SessionMenuCue)});
  EXPECT_TRUE(throwLoop->IsPaused());
  // In Script mode physics no longer advances by itself with the frames, so the pause menu stops
  // the simulation along with the throw loop.
  EXPECT_EQ(engine::Physics::GetSimulationMode(), SimulationMode::Script);

  Tap(Key::X);
  ASSERT_TRUE(Reach(hud->PlayTarget()));
  EXPECT_FALSE(throwLoop->IsPaused());
  EXPECT_EQ(engine::Physics::GetSimulationMode(), SimulationMode::FixedUpdate);

  // Guarded: with the in-play flow stopped, or the HUD closed, Option does nothing.
  running = false;
  Tap(Key::Q);
  world.Step(10);
  EXPECT_TRUE(registry->IsCurrent(hud->PlayTarget()));
  running = true;
  engine::Task<> close = hud->PlayAsync(false, {});
  ASSERT_TRUE(world.StepUntil([&] { return close.IsCompleted(); }, 120));
  // With the flow running again and the HUD closed, the button and the key are both tried, as they
  // are two ways to the same menu.
  hud->MenuButton()->HandleSubmitEvent();
  Tap(Key::Q);
  world.Step(10);
  EXPECT_TRUE(registry->IsCurrent(hud->PlayTarget()));
}

TEST_F(SessionUiBuilderTest, ReplayAndLeaveStoreTheirReasonAndFinishThePlay) {
  struct Case {
    int entry;
    int reason;
  };
  Build();
  // Entry 2 must store reason 2 and entry 4 reason 3. One build serves both rounds, so the replay
  // has to leave the play usable for the second.
  for (const Case c : {Case{2, 2}, Case{4, 3}}) {
    SCOPED_TRACE(c.entry);
    // The round before ended the flow, and a stopped flow would keep the pause menu from opening.
    running = true;
    control.reasons.clear();
    hud->MenuButton()->HandleSubmitEvent();  // the menu button: pause menu with its cue
    ASSERT_TRUE(Reach(hud->PauseMenu()));
    EXPECT_EQ(engine::Physics::GetSimulationMode(), SimulationMode::Script);
    MenuViewExtensions::Select(hud->PauseMenu(), c.entry);
    Tap(Key::Z);
    EXPECT_EQ(control.reasons, std::vector<int>{c.reason});
    EXPECT_FALSE(running) << "the in-play flow finished";
    world.Step(10);
    EXPECT_EQ(engine::Physics::GetSimulationMode(), SimulationMode::FixedUpdate);
    // Only a replay is expected to return to the play target; for leaving, the test asks no more
    // than that physics runs again.
    if (c.reason == 2) {
      EXPECT_TRUE(registry->IsCurrent(hud->PlayTarget())) << "replay resumes through the play target";
      EXPECT_FALSE(throwLoop->IsPaused());
    }
  }
  // One call for each of the two rounds, so neither entry ends the flow twice.
  EXPECT_EQ(finishes, 2);
}

TEST_F(SessionUiBuilderTest, TheLineupHoldsTheThrowLoopButNotPhysicsAndCancelGoesBack) {
  Build();
  Tap(Key::E);
  ASSERT_TRUE(Reach(hud->LineupPanel()));
  EXPECT_TRUE(throwLoop->IsPaused());
  // Unlike the pause menu, the lineup leaves the physics mode alone, so bodies already moving go
  // on while no new throw proceeds.
  EXPECT_EQ(engine::Physics::GetSimulationMode(), SimulationMode::FixedUpdate);

  // Submitting an entry opens its detail panel; going back deselects it.
  MenuItem* entry = hud->LineupPanel()->CurrentItem();
  ASSERT_NE(entry, nullptr);
  Tap(Key::Z);
  ASSERT_TRUE(Reach(hud->DetailPanel()));
  EXPECT_EQ(hud->LineupPanel()->SubmittedEntry(), entry);
  Tap(Key::X);
  ASSERT_TRUE(Reach(hud->LineupPanel()));
  // Coming back from the detail panel ends with the panel cue, while leaving the lineup for the
  // play gives the Decide cue alone.
  EXPECT_EQ(cues.back(), std::string(SoundCueNames::PanelOpen));

  cues.clear();
  Tap(Key::X);
  ASSERT_TRUE(Reach(hud->PlayTarget()));
  EXPECT_EQ(cues, std::vector<std::string>{std::string(SoundCueNames::Decide)});
  EXPECT_FALSE(throwLoop->IsPaused());
}

TEST_F(SessionUiBuilderTest, TheInfoViewAlwaysOpensOnItsSecondList) {
  Build();
  ASSERT_NE(hud->InfoView(), nullptr);
  // The view comes from the prefab path given to the build, which has to place it under the parent
  // that the HUD provides.
  EXPECT_EQ(hud->InfoView()->GetTransform()->Parent(), hud->InfoViewParent());
  for (int visit = 0; visit < 2; ++visit) {
    Tap(Key::Q);
    ASSERT_TRUE(Reach(hud->PauseMenu()));
    // Makes the first list active before each visit, so the second list can be showing only
    // because entering the view chose it. The second round shows that this is not limited to the
    // first opening.
    hud->InfoView()->SetActiveMenu(true);
    MenuViewExtensions::Select(hud->PauseMenu(), 3);
    Tap(Key::Z);
    ASSERT_TRUE(Reach(hud->InfoView()));
    EXPECT_FALSE(hud->InfoView()->FirstActive()) << visit;
    // Submitting an entry of the list goes back to the pause menu.
    hud->InfoView()->ActiveMenu()->Items()[0]->HandleSubmitEvent();
    ASSERT_TRUE(Reach(hud->PauseMenu()));
    Tap(Key::X);
    ASSERT_TRUE(Reach(hud->PlayTarget()));
  }
}

TEST_F(SessionUiBuilderTest, TheVolumePanelsBackEntryTakesAClickAndRowThreePlaysBothCues) {
  // Stored before the build, so one step down from 50 has to give 40.
  SaveManager::Instance().SetVolumeLevel3(50);
  Build();
  Tap(Key::Q);
  ASSERT_TRUE(Reach(hud->PauseMenu()));
  MenuViewExtensions::Select(hud->PauseMenu(), 1);
  Tap(Key::Z);
  ASSERT_TRUE(Reach(hud->VolumePanel()));

  // Up on the volume panel steps the value down.
  MenuViewExtensions::Select(hud->VolumePanel(), 3);
  // Clears the cues of opening the two menus, leaving those of the value change.
  cues.clear();
  Tap(Key::W);
  EXPECT_EQ(cues, (std::vector<std::string>{std::string(SoundCueNames::Switch), std::string(SoundCueNames::VolumeCheck)}));
  EXPECT_EQ(SaveManager::Instance().GetVolumeLevel3(), 40);

  // Row 3 is still the selected item, so this shows that a click acts on an entry without
  // selecting it first.
  hud->VolumePanel()->List()->GetItem(0).HandleSubmitEvent();  // a click on the back entry
  ASSERT_TRUE(Reach(hud->PauseMenu()));
}

TEST_F(SessionUiBuilderTest, TheTopKindPopupWaitsForThePlayPausesAndReturnsByItself) {
  Build();
  Tap(Key::Q);
  ASSERT_TRUE(Reach(hud->PauseMenu()));
  // The 3 is a row index of the object table; the popup's image is compared with that row's sprite
  // further down.
  hud->SetValue(TopKindNotice{3, {}});
  world.Step(30);
  EXPECT_TRUE(registry->IsCurrent(hud->PauseMenu())) << "waits while the pause menu is open";
  // Closing the pause menu is the only input here: the popup that was waiting then opens without
  // another notice.
  Tap(Key::X);
  ASSERT_TRUE(Reach(hud->TopKindPopup()));
  EXPECT_TRUE(hud->IsTargetHeld());
  EXPECT_EQ(engine::Physics::GetSimulationMode(), SimulationMode::Script);
  EXPECT_EQ(hud->TopKindImage()->GetSprite(),
            ObjectAssetCache::Instance().At(MasterDataStore::ObjectTable().All()[3].ID().View()).Sprite());
  // Option would open the pause menu during play, but while the popup is current it must do
  // nothing.
  Tap(Key::Q);
  EXPECT_TRUE(registry->IsCurrent(hud->TopKindPopup())) << "its callbacks are empty";
  // No key is pressed from here on, so the return to play and the restart of physics come from the
  // popup's own timing.
  ASSERT_TRUE(world.StepUntil([&] { return registry->IsCurrent(hud->PlayTarget()); }, 300));
  EXPECT_EQ(engine::Physics::GetSimulationMode(), SimulationMode::FixedUpdate);

  // A second notice: the same single watch brings the play back again.
  hud->SetValue(TopKindNotice{4, {}});
  ASSERT_TRUE(Reach(hud->TopKindPopup()));
  ASSERT_TRUE(world.StepUntil([&] { return registry->IsCurrent(hud->PlayTarget()); }, 300));
}

}  // namespace

// The build over a flow and its context compiles for a context of the session roots' shape.
template engine::Task<> SessionUiBuilder::BuildAsync<FlowContext>(SessionHud*, std::shared_ptr<GameFlow<FlowContext>>, FlowContext*,
                                                                  std::shared_ptr<InteractionRegistry>, ThrowPhaseController*,
                                                                  IPlaySessionControl*, std::string, engine::CancellationToken);

}  // namespace game
