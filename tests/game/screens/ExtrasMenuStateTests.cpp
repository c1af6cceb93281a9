// The extras menu on the shipped view: each entry leads to its screen, back (button or entry) returns
// to the main menu with result 0 from any entry, the cursor wraps, input counts during the opening,
// and every visit starts on the first entry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/audio/SoundApi.h"
#include "game/screens/FrontEndScreens.h"
#include "game/ui/PlatformTextTables.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game {
namespace {

using engine::Key;
using screentest::ScreenStart;

class ResultSink final : public IFrontEndResultSink {
 public:
  void SetResult(int32_t result) override { results.push_back(result); }
  std::vector<int32_t> results;
};

class ExtrasMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start = std::make_unique<ScreenStart>(dir.Path());
    view.Panel = engine::Ref<MenuPanel>(start->Instantiate<MenuPanel>(PlatformTextTables::FrontEnd().ExtrasMenuViewKey));
    ASSERT_TRUE(view.Panel);
    SoundApi::SetPlayObserver([this](std::string_view cue) { cues.emplace_back(cue); });
  }
  void TearDown() override { SoundApi::SetPlayObserver(nullptr); }
  // The menu, then the main menu (index 1) and the three screens it leads to (2, 3, 4).
  void Open() {
    start->flow = RootFlow::Create(&start->context, {std::make_shared<ExtrasMenuState>(), std::make_shared<screentest::MenuStandIn>(),
                                                     std::make_shared<ItemGridState>(), std::make_shared<ItemViewerState>(),
                                                     std::make_shared<MovieState<ExtrasMenuState>>()});
    start->flow->Broadcast<ExtrasMenuView>(&view);
    start->flow->Broadcast<IFrontEndResultSink>(&sink);
    start->Run();
  }
  // Presses key and gives the index the flow asked for in that frame.
  int PressAndTarget(Key key) {
    engine::ScriptedInput::PressKey(key);
    start->world.Step(1);
    const int index = start->flow->Index();
    engine::ScriptedInput::ReleaseKey(key);
    start->world.Step(1);
    return index;
  }
  int Current() const { return view.Panel->MenuList()->CurrentIndex(); }

  savetest::TempDir dir;
  std::unique_ptr<ScreenStart> start;
  ExtrasMenuView view;
  ResultSink sink;
  std::vector<std::string> cues;
};

TEST_F(ExtrasMenuTest, EachEntryLeadsToItsScreen) {
  const struct {
    int downs;
    int target;
  } cases[] = {{0, 2}, {1, 3}, {2, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.downs);
    if (c.downs > 0) {  // a new start: the screens reached need more than this test gives them
      start.reset();
      SetUp();
    }
    Open();
    start->world.StepSeconds(1.0f);
    for (int i = 0; i < c.downs; ++i) PressAndTarget(Key::DownArrow);
    cues.clear();
    EXPECT_EQ(PressAndTarget(Key::Enter), c.target);
    EXPECT_EQ(cues.front(), SoundCueNames::Select);
    EXPECT_TRUE(sink.results.empty());
    start->cancel.Cancel();
    start->world.Step(2);
  }
}

TEST_F(ExtrasMenuTest, BackFromAnyEntryReturnsToTheMainMenuWithResultZero) {
  for (int downs : {0, 2, 3}) {
    SCOPED_TRACE(downs);
    Open();
    start->world.StepSeconds(1.0f);
    for (int i = 0; i < downs; ++i) PressAndTarget(Key::DownArrow);
    cues.clear();
    EXPECT_EQ(PressAndTarget(Key::Escape), 1);
    EXPECT_EQ(cues.front(), SoundCueNames::Decide);
    EXPECT_EQ(sink.results, std::vector<int32_t>{0});
    sink.results.clear();
    ASSERT_TRUE(start->StepUntilDone());
    EXPECT_EQ(Current(), 0) << "the next visit starts on the first entry";
  }
}

TEST_F(ExtrasMenuTest, TheOnScreenBackButtonSubmitsTheBackEntry) {
  Open();
  start->world.StepSeconds(1.0f);
  engine::ui::Button* close = nullptr;
  for (auto* button : view.Panel->GetComponentsInChildren<engine::ui::Button>(true)) {
    if (button->GetGameObject()->Name() == "Close") close = button;
  }
  ASSERT_NE(close, nullptr);
  close->OnClick().Invoke();
  EXPECT_EQ(start->flow->Index(), 1);
  EXPECT_EQ(sink.results, std::vector<int32_t>{0});
  ASSERT_TRUE(start->StepUntilDone());
}

TEST_F(ExtrasMenuTest, TheCursorWrapsAndInputCountsDuringTheOpening) {
  Open();
  PressAndTarget(Key::UpArrow);  // during the open animation
  EXPECT_EQ(Current(), 3) << "up on the first entry selects back";
  PressAndTarget(Key::DownArrow);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(std::count(cues.begin(), cues.end(), std::string(SoundCueNames::Switch)), 2);
  start->cancel.Cancel();
}

}  // namespace
}  // namespace game
