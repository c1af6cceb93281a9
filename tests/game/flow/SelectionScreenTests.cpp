// The unlock selection screen over a small view of its own: two presentations accepted into lineup
// positions 1 and 2, declines, the input gates, the position's wrap, and Ids it never shows.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Waits.h"
#include "game/audio/SoundCueNames.h"
#include "game/flow/SelectionScreen.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "game/ui/ButtonMenuItem.h"
#include "tests/game/flow/ScreenTestKit.h"
#include "tests/game/masterdata/MasterTestRows.h"

namespace game {
namespace {

using engine::Key;

// The selection view's contract: three button entries, opens at once, the choice part shown one
// frame after it is asked for.
class FakeSelectionView final : public engine::MonoBehaviour, public ISelectionView, public IMenuView, public IAnimatedView {
 public:
  ENGINE_TYPE_NAME(FakeSelectionView)
  void Awake() override {
    // The controller has to exist before SetItems can hand it the entries. Their order is show,
    // accept, decline, so right from show reaches accept and left from show wraps round to
    // decline.
    m_menu = GetGameObject()->AddComponent<MenuListController>();
    std::vector<engine::Ref<MenuItem>> items;
    for (const char* name : {"Show", "Accept", "Decline"}) {
      engine::GameObject* child = engine::GameObject::Create(name);
      child->GetTransform()->SetParent(GetTransform(), false);
      items.emplace_back(child->AddComponent<ButtonMenuItem>());
    }
    m_menu->SetItems(std::move(items));
  }
  void FillFor(const std::string& id) override { Filled = id; }
  engine::Task<> ShowChoiceAsync(int position) override {
    // The position is stored before the first suspension, so a test can read it even while the
    // choice part is still waiting for its frame.
    ShownPosition = position;
    if (!ReadyAtOnce) co_await engine::NextFrame(engine::CancellationToken::None());
    m_ready = true;
  }
  bool IsChoiceShown() const override { return m_ready; }
  MenuListController* MenuList() const override { return m_menu.Get(); }
  void Execute(const ViewCommand& command) override { m_menu->Execute(command); }
  engine::Task<> PlayAsync(bool, engine::CancellationToken) override { co_return; }

  std::string Filled;
  // -1 means the choice was not asked for; lineup positions start at 1, so the two cannot be
  // confused.
  int ShownPosition = -1;
  // The choice part reports itself shown in the call that asks for it.
  static inline bool ReadyAtOnce = false;

 private:
  engine::Ref<MenuListController> m_menu;
  bool m_ready = false;
};

using Next = testing::StubScreen<1>;
using Screen = SelectionScreen<Next>;

class SelectionScreenTest : public testing::ScreenWorld {
 protected:
  // Stays null until Start, which TearDown has to allow for.
  std::shared_ptr<RootFlow> flow;
  SaveManager& save = SaveManager::Instance();

  void SetUp() override {
    // The base must run first: it loads the save, which would otherwise load after the lineup set
    // below, and it makes the context that Start passes on.
    ScreenWorld::SetUp();
    // The prefab below names its component by this string, so the type is registered before a flow
    // can load it.
    engine::TypeRegistry::Register<FakeSelectionView>("FakeSelectionView");
    const std::filesystem::path root = world.DataDir() / "content";
    std::filesystem::create_directories(root / "prefabs/ui");
    std::ofstream(root / "prefabs/ui/Selection.json")
        << R"({"objects": [{"id": 1, "name": "Selection", "components": [{"type": "FakeSelectionView"}]}]})";
    // The view's key alone in a content root of its own (beside the shipped view it would be ambiguous).
    engine::AssetDatabase::SetContentRoots({root});

    MasterDatabaseBuilder builder;
    // Row order matters because the lineup stores row indexes: obj0 is 0, obj1 is 1, obj2 is 2.
    // The last row is disabled and can't be a reward to show.
    builder.Append<ObjectMaster>({testing::MakeObject("obj0"), testing::MakeObject("obj1"), testing::MakeObject("obj2"),
                                  testing::MakeObject("off", false)});
    std::vector<AchievementMaster> rows;
    for (const char* id : {"a1", "a2", "a3"}) rows.emplace_back(id, id[1] == '1' ? "obj1" : "obj2", "", "", 1, "");
    rows.emplace_back("aOff", "off", "", "", 1, "");
    rows.emplace_back("aGone", "nothing", "", "", 1, "");
    builder.Append<AchievementMaster>(rows);
    // Eleven slots, of which slot 0 is not written by the screen, leave ten usable positions. Zero
    // is also obj0's row, so the tests accept obj1 or obj2 to make a write visible.
    MasterDataStore::Instance().Load(builder.Build());
    *save.GetLineup() = LineupList(11, 0);
    // NextLineupPosition is read through the type, not an instance, so it outlives a flow. The
    // tests that read a position count from 1 after this call.
    Screen::MarkRequested();
    // A static flag keeps the value of the test that set it, so it is put back here.
    FakeSelectionView::ReadyAtOnce = false;
  }
  void TearDown() override {
    if (flow) flow->Dispose();
  }
  // A reference to the manager's own list: Start fills it through this, and the tests see Ids
  // leave it as they are answered.
  std::vector<std::string>& Recent() { return AchievementManager::Instance()->RecentUnlocks(); }
  FakeSelectionView* View() { return engine::FindObjectOfType<FakeSelectionView>(); }
  // The cast relies on Start placing the stub at index 0.
  int NextRuns() const { return static_cast<Next&>(*flow->States()[0]).Runs; }
  void Start(std::vector<std::string> ids) {
    // The Ids are in place before the flow runs, since the screen takes its work from this list.
    Recent() = std::move(ids);
    flow = RootFlow::Create(context.get(), {std::make_shared<Next>(), std::make_shared<Screen>()});
    // A request before the first run picks the starting state; without it the flow would begin
    // with the stub at index 0.
    flow->ChangeState<Screen>();
    flow->Run(engine::CancellationToken::None());
  }
  // Waits for the view, then for the 0.5 s input gate.
  void AwaitView() {
    // A failed assertion here leaves this helper, not the test that called it.
    ASSERT_TRUE(world.StepUntil([this] { return View() != nullptr; }, 30));
    world.Step(40);
  }
  // Opens the choice, moves from the show entry to accept and confirms; the position shown.
  int Accept() {
    AwaitView();
    Tap(Key::Enter);
    Tap(Key::RightArrow);
    // Read before the confirming press, because the view may be released once the choice is
    // answered. -1 also stands for no view.
    const int shown = View() ? View()->ShownPosition : -1;
    Tap(Key::Enter);
    world.Step(3);
    return shown;
  }
};

TEST_F(SelectionScreenTest, TwoUnlocksAcceptedGoToPositionsOneAndTwoThenTheNextState) {
  // The default time point marks "not saved", so a later difference proves that accepting wrote a
  // save. It is reset before the second acceptance for the same reason.
  save.SetLastSaved({});
  Start({"a1", "a2"});
  EXPECT_EQ(Accept(), 1);
  EXPECT_EQ((*save.GetLineup())[1], 1) << "obj1 is row 1";
  EXPECT_NE(save.LastSaved(), std::chrono::system_clock::time_point{});
  EXPECT_EQ(Recent(), std::vector<std::string>{"a2"});
  EXPECT_EQ(NextRuns(), 0) << "the screen runs again for the second Id";
  save.SetLastSaved({});
  EXPECT_EQ(Accept(), 2);
  EXPECT_EQ((*save.GetLineup())[2], 2);
  EXPECT_NE(save.LastSaved(), std::chrono::system_clock::time_point{});
  world.Step(3);
  EXPECT_TRUE(Recent().empty());
  EXPECT_EQ(NextRuns(), 1);
  EXPECT_EQ(View(), nullptr) << "released";
  EXPECT_EQ(Screen::NextLineupPosition(), 3);
}

TEST_F(SelectionScreenTest, DecliningByEntryOrCancelLeavesTheLineupAlone) {
  // Both passes queue a1 afresh, since declining removes it from the list just as accepting does.
  for (bool byEntry : {true, false}) {
    SCOPED_TRACE(byEntry);
    Start({"a1"});
    AwaitView();
    EXPECT_EQ(View()->Filled, "a1");
    Tap(Key::Enter);
    if (byEntry) {
      Tap(Key::LeftArrow);  // wraps from the show entry to decline
      // Drops the cues of opening and moving, so that the comparison sees what the submit alone
      // played.
      TakeCues();
      Tap(Key::Enter);
      EXPECT_EQ(TakeCues(), std::vector<std::string>{std::string(SoundCueNames::Decide)});
    } else {
      TakeCues();
      Tap(Key::Escape);
      EXPECT_TRUE(TakeCues().empty()) << "cancel declines without a cue";
    }
    world.Step(3);
    EXPECT_TRUE(Recent().empty());
    EXPECT_EQ(*save.GetLineup(), LineupList(11, 0));
    EXPECT_EQ(NextRuns(), 1);
    // The first pass's flow and view must be gone before the second, or View() could find the old
    // one.
    flow->Dispose();
    world.Step(2);
  }
}

TEST_F(SelectionScreenTest, NoPressBeforeTheGateAndThePressThatOpensTheChoiceSubmitsNothing) {
  FakeSelectionView::ReadyAtOnce = true;  // the choice reports itself shown within the press's frame
  Start({"a1"});
  // AwaitView would also wait out the gate, so the view alone is awaited and the next press falls
  // inside the 0.5 s.
  ASSERT_TRUE(world.StepUntil([this] { return View() != nullptr; }, 30));
  Tap(Key::Enter);
  EXPECT_EQ(View()->ShownPosition, -1) << "within 0.5 s of the view's load";
  world.Step(40);
  TakeCues();
  Tap(Key::Enter);
  EXPECT_EQ(View()->ShownPosition, 1);
  EXPECT_TRUE(TakeCues().empty()) << "the opening press is not also a submit";
  EXPECT_EQ(Recent(), std::vector<std::string>{"a1"});
  Tap(Key::RightArrow);
  Tap(Key::Enter);
  world.Step(2);
  EXPECT_EQ((*save.GetLineup())[1], 1) << "a later press submits the choice";
  EXPECT_TRUE(Recent().empty());
}

TEST_F(SelectionScreenTest, ThePositionWrapsFromTheLineupSizeBackToOne) {
  // Positions 1 to 10 are used in turn and the eleventh acceptance starts again at 1, leaving 2 as
  // the next. Equal Ids are presented separately: one answer removes one occurrence.
  std::vector<std::string> ids(11, "a2");
  Start(ids);
  std::vector<int> positions;
  for (int i = 0; i < 11; ++i) positions.push_back(Accept());
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
  EXPECT_EQ((*save.GetLineup())[0], 0) << "position 0 is never written";
  EXPECT_EQ(Screen::NextLineupPosition(), 2);
}

TEST_F(SelectionScreenTest, IdsWithoutARowOrAnEnabledRewardAreNeverShown) {
  save.GetPendingUnlockIds()->clear();
  // "missing" has no row and is dropped, "aOff" has a row with a disabled reward and moves to the
  // pending list, and "a3" is shown and stays queued until answered.
  Start({"missing", "aOff", "a3"});
  AwaitView();
  EXPECT_EQ(View()->Filled, "a3");
  EXPECT_EQ(*save.GetPendingUnlockIds(), std::vector<std::string>{"aOff"}) << "kept for the main menu";
  EXPECT_EQ(Recent(), std::vector<std::string>{"a3"});
}

}  // namespace
}  // namespace game
