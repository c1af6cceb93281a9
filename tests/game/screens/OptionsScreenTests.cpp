// The options screen on the shipped layouts: what each exit keeps, what reaches the next start, the
// screen-mode row following the window, the handheld layout, and saved values that are no step.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Screen.h"
#include "game/screens/OptionsScreen.h"
#include "game/services/language/LanguageManager.h"
#include "game/ui/PlatformTextTables.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game {
namespace {

using engine::Key;
using screentest::ScreenStart;

// The key tables are made once per process, so the handheld layout is named by its key.
const std::string HandheldKey = "handheld-layout/prefabs/ui/ResetMenuPanel";

// A test calls Start, sets up the save and the window, then calls Open, steps through the rows and
// leaves. The directory outlives each start, so a second Start reads what the first one wrote.
class OptionsScreenTest : public ::testing::Test {
 protected:
  // The save pointer is taken anew with each start and is not used between start.reset() and the
  // next Start.
  void Start(bool handheld = false) {
    start = std::make_unique<ScreenStart>(dir.Path(), handheld);
    save = &start->Save();
  }
  // Loads the layout the platform asks for and opens the screen; input is read from then on.
  void Open(const std::string& key = PlatformTextTables::FrontEnd().OptionsViewKey) {
    view = start->Instantiate<OptionsView>(key);
    ASSERT_NE(view, nullptr);
    screen = std::make_shared<OptionsScreen>();
    // The view has to be broadcast before Run, as the screen looks for it when its state starts.
    start->Make(screen).Broadcast<OptionsView>(view);
    start->Run();
    start->world.StepSeconds(1.0f);  // the open animation
    ASSERT_EQ(start->flow->Index(), 0);
  }
  void Press(Key key) { start->Press(key); }
  // Down n rows, then a step right (+1) or left (-1).
  void Step(int rowsDown, int direction) {
    for (int i = 0; i < rowsDown; ++i) Press(Key::DownArrow);
    Press(direction > 0 ? Key::RightArrow : Key::LeftArrow);
  }
  void Leave(Key key) {
    Press(key);
    ASSERT_TRUE(start->StepUntilDone());
  }

  savetest::TempDir dir;
  std::unique_ptr<ScreenStart> start;
  SaveManager* save = nullptr;
  OptionsView* view = nullptr;
  std::shared_ptr<OptionsScreen> screen;
};

TEST_F(OptionsScreenTest, CancelPathsPutTheVolumesBackAndSaveNothing) {
  for (Key exit : {Key::Escape, Key::Enter}) {  // button 4; the cancel entry submitted
    SCOPED_TRACE(static_cast<int>(exit));
    Start();
    Open();
    const int before = save->GetVolumeLevel1();
    Step(1, +1);
    EXPECT_EQ(save->GetVolumeLevel1(), before + 10) << "heard at once";
    EXPECT_TRUE(screen->HasChanges());
    if (exit == Key::Escape) {
      Leave(Key::Escape);
    } else {
      // The rows are language, three volumes, screen mode, resolution, cancel and confirm. Step
      // left the selection on row 1, so five presses reach row 6, cancel.
      for (int i = 0; i < 5; ++i) Press(Key::DownArrow);  // the cancel entry, second to last
      Leave(Key::Enter);
    }
    EXPECT_EQ(save->GetVolumeLevel1(), before);
    EXPECT_FALSE(screen->HasChanges());
    EXPECT_FALSE(save->IsDirty().Value()) << "nothing saved";
    start.reset();
  }
}

TEST_F(OptionsScreenTest, ConfirmingWithoutAChangeAppliesAndSavesNothing) {
  Start();
  engine::Screen::SetResolution(1280, 720, false);
  Open();
  Leave(Key::Tab);  // button 5: the last entry, confirm
  // Confirming moves the flow on to its second state even though there was nothing to apply.
  EXPECT_EQ(start->flow->Index(), 1);
  EXPECT_FALSE(save->IsDirty().Value());
  EXPECT_EQ(engine::Screen::Width(), 1280) << "the window keeps its size";
}

TEST_F(OptionsScreenTest, EverySettingIsStoredAppliedAndReadByTheNextStart) {
  Start();
  engine::Screen::SetResolution(1920, 1080, false);
  const int language = save->GetLanguage();
  Open();
  Press(Key::RightArrow);  // language
  // The eleven languages wrap around: from 10 a step right gives 0.
  EXPECT_EQ(screen->PendingLanguage(), (language + 1) % 11);
  EXPECT_NE(static_cast<int>(LanguageManager::Instance().CurrentLanguage()), (language + 1) % 11) << "chosen, not applied";
  Step(1, +1);  // music 50 -> 60
  Step(1, -1);  // sound 50 -> 40
  Step(1, +1);  // voices 50 -> 60
  Step(1, -1);  // windowed -> full screen
  Step(1, -1);  // 1920 -> 1280
  Leave(Key::Tab);
  EXPECT_EQ(save->GetLanguage(), (language + 1) % 11);
  EXPECT_EQ(static_cast<int>(LanguageManager::Instance().CurrentLanguage()), (language + 1) % 11);
  EXPECT_EQ(save->GetScreenModeIndex(), 0);
  EXPECT_TRUE(engine::Screen::FullScreen());
  EXPECT_EQ(engine::Screen::Width(), 1280);
  // Sizes are kept per screen mode, 0 for full screen and 1 for windowed. The new size goes to the
  // mode chosen in the same visit, and the other entry stays.
  EXPECT_EQ(save->GetScreenSizes()[0], engine::Vector2(1280, 720));
  EXPECT_EQ(save->GetScreenSizes()[1], engine::Vector2(1920, 1080)) << "the windowed size is kept";
  // Lets the pending save reach the disk before the start is dropped; the second half of the test
  // reads it back from there.
  start->StepPastFlush();
  start.reset();

  Start();
  EXPECT_EQ(save->GetLanguage(), (language + 1) % 11);
  EXPECT_EQ(save->GetVolumeLevel1(), 60);
  EXPECT_EQ(save->GetVolumeLevel2(), 40);
  EXPECT_EQ(save->GetVolumeLevel3(), 60);
  EXPECT_EQ(save->GetScreenModeIndex(), 0);
  EXPECT_EQ(save->GetScreenSizes()[0], engine::Vector2(1280, 720));
}

TEST_F(OptionsScreenTest, AModeOnlyChangeKeepsTheShownSizeForTheNewMode) {
  Start();
  // The two modes start with different saved sizes, so it shows which one wins: the 1280x720 on
  // screen replaces the 2560x1440 saved for full screen.
  save->GetScreenSizes()[0] = engine::Vector2(2560, 1440);
  save->GetScreenSizes()[1] = engine::Vector2(1280, 720);
  engine::Screen::SetResolution(1280, 720, false);
  Open();
  Step(4, +1);  // windowed -> full screen (wraps)
  EXPECT_EQ(screen->PendingScreenMode(), 0);
  Leave(Key::Tab);
  EXPECT_TRUE(engine::Screen::FullScreen());
  EXPECT_EQ(engine::Screen::Width(), 1280);
  EXPECT_EQ(save->GetScreenSizes()[0], engine::Vector2(1280, 720)) << "the next start shows this size too";
  EXPECT_EQ(save->GetScreenSizes()[1], engine::Vector2(1280, 720));
}

TEST_F(OptionsScreenTest, AFullScreenToggleFromOutsideStepsTheRowAndCounts) {
  Start();
  engine::Screen::SetResolution(1920, 1080, false);
  Open();
  EXPECT_FALSE(screen->HasChanges());
  engine::Screen::SetFullScreen(true);
  // The screen notices the window's mode while it is being stepped, so the toggle needs frames to
  // pass before the row follows.
  start->world.Step(2);
  EXPECT_TRUE(screen->HasChanges());
  EXPECT_EQ(screen->PendingScreenMode(), 0);
  engine::Screen::SetFullScreen(false);
  start->world.Step(2);
  EXPECT_EQ(screen->PendingScreenMode(), 1);
  Leave(Key::Escape);
  EXPECT_FALSE(save->IsDirty().Value());
}

TEST_F(OptionsScreenTest, AWindowModeOtherThanTheSavedOneIsTakenAtOpening) {
  Start();
  engine::Screen::SetResolution(1920, 1080, false);
  // The save says full screen while the window was just made windowed; the test depends on this
  // mismatch.
  ASSERT_EQ(save->GetScreenModeIndex(), 0);
  Open();
  EXPECT_EQ(save->GetScreenModeIndex(), 1) << "in memory at once";
  EXPECT_EQ(screen->PendingScreenMode(), 1);
  Leave(Key::Tab);
  EXPECT_FALSE(save->IsDirty().Value()) << "not a change of the screen's own";
}

TEST_F(OptionsScreenTest, TheHandheldLayoutAppliesTheLanguageAndNeverTouchesTheDisplay) {
  Start(true);
  engine::Screen::SetResolution(1280, 800, false);
  const int language = save->GetLanguage();
  Open(HandheldKey);
  EXPECT_EQ(dynamic_cast<DesktopOptionsView*>(view), nullptr);
  ASSERT_NE(dynamic_cast<CommonOptionsView*>(view), nullptr);
  // Two fewer than the PC layout, which adds the screen mode and the resolution.
  EXPECT_EQ(view->MenuList()->Count(), 6);
  Press(Key::LeftArrow);
  engine::Screen::SetFullScreen(true);  // not watched here
  start->world.Step(2);
  engine::Screen::SetFullScreen(false);
  Leave(Key::Tab);
  // Adding 10 modulo 11 is one step back without going negative: 3 gives 2, and 0 gives 10.
  EXPECT_EQ(save->GetLanguage(), (language + 10) % 11);
  EXPECT_TRUE(save->IsDirty().Value());
  EXPECT_EQ(engine::Screen::Width(), 1280);
  EXPECT_EQ(engine::Screen::Height(), 800);
}

TEST_F(OptionsScreenTest, TheWrongLayoutForThePlatformFailsTheRun) {
  Start(true);
  Open("prefabs/ui/ResetMenuPanel");  // the PC layout is a CommonOptionsView too: accepted
  Leave(Key::Escape);
  start.reset();

  Start(false);
  // Done by hand because Open expects the screen to be still running after a second, while here
  // the run has to fault.
  view = start->Instantiate<OptionsView>(HandheldKey);
  screen = std::make_shared<OptionsScreen>();
  start->Make(screen).Broadcast<OptionsView>(view);
  start->Run();
  start->world.Step(2);
  EXPECT_EQ(start->run.Status(), engine::TaskStatus::Faulted);
}

TEST_F(OptionsScreenTest, SavedValuesThatAreNoStepShowTheUnsetTextAndStepToAnEnd) {
  Start();
  // Volumes move in tens and 1366x768 is not among the offered sizes, so neither value matches a
  // step and both rows open at index -1.
  save->SetVolumeLevel1(55);
  save->GetScreenSizes()[1] = engine::Vector2(1366, 768);
  engine::Screen::SetResolution(1366, 768, false);
  Open();
  auto* desktop = dynamic_cast<DesktopOptionsView*>(view);
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(desktop->Volume1Entry()->Index(), -1);
  EXPECT_EQ(desktop->ResolutionEntry()->Index(), -1);
  auto* row = dynamic_cast<OptionValueSelectorMenuItem*>(desktop->Volume1Entry());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Target()->Target()->GetText(), "—");
  // From -1 a step right goes to the first value, volume 0, and a step left goes to the last, here
  // index 3 with 3840x2160.
  Step(1, +1);
  EXPECT_EQ(desktop->Volume1Entry()->Index(), 0);
  EXPECT_EQ(save->GetVolumeLevel1(), 0);
  Step(4, -1);
  EXPECT_EQ(desktop->ResolutionEntry()->Index(), 3);
  EXPECT_EQ(screen->PendingResolution(), engine::Vector2(3840, 2160));
  Leave(Key::Escape);
  // Cancel brings back the exact saved 55, although the row itself could never show it.
  EXPECT_EQ(save->GetVolumeLevel1(), 55);
}

}  // namespace
}  // namespace game
