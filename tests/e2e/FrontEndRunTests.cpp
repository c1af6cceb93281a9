// End to end, headless: the game from its boot scene through the front end on scripted keys, read
// back from the states it logged. The main menu opens about 9 s after the start.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/e2e/FrontEndRun.h"

namespace {

using e2e::Key;
using States = std::vector<std::string>;

const States Boot = {"BootState", "SplashScreenState", "GameRootState", "ScreenFlowRoot", "MainMenuState"};

States Then(States head, const States& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The trace without the opening movie, which the play entry runs first (its seen flag is never set
// on a new data folder by the movie's stand-in).
States ScreensOf(const e2e::GameRun& run) {
  States out;
  for (const std::string& s : run.states) {
    if (s.rfind("Movie", 0) != 0) out.push_back(s);
  }
  return out;
}

void ExpectClean(const e2e::GameRun& run) {
  EXPECT_EQ(run.CountPrefix("[Exception]"), 0);
  EXPECT_EQ(run.CountPrefix("[Error]"), 0);
}

TEST(FrontEndRun, EveryQuitAnswerAndOnlyTheConfirmQuits) {
  // The quit confirmation four times: cursor to cancel and confirm; cancel; the second cancel
  // button; confirm on the first choice.
  const std::string script = Key(10, "escape") + Key(12, "rightArrow") + Key(12.5, "enter") +  //
                             Key(15, "escape") + Key(17, "escape") +                             //
                             Key(19, "escape") + Key(21, "tab") +                                //
                             Key(23, "escape") + Key(25, "enter");
  const e2e::GameRun run = e2e::RunGame("quit-answers", script, "--headless --frames 2400");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.states, Then(Boot, {"QuitConfirmState", "MainMenuState", "QuitConfirmState", "MainMenuState",
                                    "QuitConfirmState", "MainMenuState", "QuitConfirmState", "QuitState"}));
  ExpectClean(run);
}

TEST(FrontEndRun, ModeSelectionBackModeBAndBackThenQuit) {
  // Play (the opening movie first, skipped), cancel back to the menu; play, down to mode B, back
  // from its start screen, then quit.
  const std::string script = Key(10, "enter") + Key(13, "escape") + Key(16, "escape") +     //
                             Key(18, "enter") + Key(20, "downArrow") + Key(20.5, "enter") +  //
                             Key(24, "escape") + Key(27, "escape") + Key(29, "enter");
  const e2e::GameRun run = e2e::RunGame("mode-select", script, "--headless --frames 2400");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ScreensOf(run), Then(Boot, {"ModeSelectState", "MainMenuState", "ModeSelectState", "ModeBStartState", "ScreenFlowRoot", "MainMenuState", "QuitConfirmState",
                                        "QuitState"}));
  ExpectClean(run);
}

TEST(FrontEndRun, ModeAIsPlayedFromTheMenusUntilTheRunEnds) {
  // Play, the movie skipped, mode A, its start screen's start, one throw; the play lasts until the run
  // stops, with no second front end.
  const std::string script = Key(10, "enter") + Key(13, "escape") + Key(16, "enter") + Key(20, "enter") + Key(24, "space");
  const e2e::GameRun run = e2e::RunGame("mode-a", script, "--headless --frames 1620");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ScreensOf(run), Then(Boot, {"ModeSelectState", "ModeAStartState", "ModeAPlaySessionState", "ModeAInPlayState"}));
  ExpectClean(run);
}

// A click at a window position (pixels of the 1920 x 1080 screen, from its bottom left).
std::string Click(double seconds, int x, int y) {
  std::ostringstream out;
  out << seconds << " <Mouse>/position " << x << "," << y << "\n"
      << seconds + 0.1 << " <Mouse>/position " << x + 1 << "," << y << "\n"
      << seconds + 0.3 << " <Mouse>/leftButton 1\n"
      << seconds + 0.35 << " <Mouse>/leftButton 0\n";
  return out.str();
}

TEST(FrontEndRun, TheMouseAnswersTheMenusAndTheQuitConfirmation) {
  // Play (the movie skipped), the mode selection's close button (its fourth entry), cancel, the quit
  // entry.
  const std::string quit = Click(10, 465, 735) + Key(13, "escape") + Click(16, 1387, 835) + Key(19, "escape") + Click(21, 960, 555);
  const e2e::GameRun run = e2e::RunGame("mouse-quit", quit, "--headless --frames 1620");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ScreensOf(run), Then(Boot, {"ModeSelectState", "MainMenuState", "QuitConfirmState", "QuitState"}));
  ExpectClean(run);

  // Play (the movie skipped), then mode A.
  const e2e::GameRun played =
      e2e::RunGame("mouse-play", Click(10, 465, 735) + Key(13, "escape") + Click(15.5, 960, 661), "--headless --frames 1320");
  EXPECT_EQ(played.exitCode, 0);
  EXPECT_EQ(ScreensOf(played), Then(Boot, {"ModeSelectState", "ModeAStartState"})) << "mode A was entered";
  ExpectClean(played);
}

// A controller control pressed at a time for a tenth of a second.
std::string Pad(double seconds, const std::string& control, const std::string& on = "1", const std::string& off = "0") {
  std::ostringstream out;
  out << seconds << " <Gamepad>/" << control << " " << on << "\n" << seconds + 0.1 << " <Gamepad>/" << control << " " << off << "\n";
  return out.str();
}

TEST(FrontEndRun, TheControllerPicksModeBAndQuits) {
  // Confirm (play), the east button skips the movie, the stick down to mode B and confirm, east back
  // from its start screen; back at the menu, east asks to quit and confirm quits.
  const std::string script = Pad(10, "buttonSouth") + Pad(13, "buttonEast") + Pad(16, "leftStick", "0,-1", "0,0") +
                             Pad(16.5, "buttonSouth") + Pad(20, "buttonEast") + Pad(23, "buttonEast") + Pad(25, "buttonSouth");
  const e2e::GameRun run = e2e::RunGame("pad", script, "--headless --frames 1740");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ScreensOf(run), Then(Boot, {"ModeSelectState", "ModeBStartState", "ScreenFlowRoot",
                                        "MainMenuState", "QuitConfirmState", "QuitState"}));
  ExpectClean(run);
}

}  // namespace
