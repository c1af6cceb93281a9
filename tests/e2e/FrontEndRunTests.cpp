// End to end, headless: the game from its boot scene through the front end on scripted keys, read
// back from the states it logged. The main menu opens about 9 s after the start.

#include <gtest/gtest.h>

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
  // Play, cancel back to the menu; play, down to mode B, cancel its start screen, then quit.
  const std::string script = Key(10, "enter") + Key(12, "escape") +                         //
                             Key(14, "enter") + Key(16, "downArrow") + Key(16.5, "enter") +  //
                             Key(20, "escape") + Key(22, "escape") + Key(24, "enter");
  const e2e::GameRun run = e2e::RunGame("mode-select", script, "--headless --frames 2400");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ScreensOf(run), Then(Boot, {"ModeSelectState", "MainMenuState", "ModeSelectState", "ModeBStartState",
                                         "ScreenFlowRoot", "MainMenuState", "QuitConfirmState", "QuitState"}));
  ExpectClean(run);
}

TEST(FrontEndRun, ModeAIsPlayedFromTheMenusUntilTheRunEnds) {
  // On the scene whose play-end zone lies at the playfield floor, so the first throw's landing ends it.
  const std::string script = Key(10, "enter") + Key(14, "enter") + Key(17, "enter") + Key(20, "space") + Key(23, "space");
  const e2e::GameRun run = e2e::RunGame("mode-a", script, "--headless --scene scenes/e2e-endzone --frames 2400");
  EXPECT_EQ(run.exitCode, 0);
  const States screens = ScreensOf(run);
  ASSERT_GE(screens.size(), Boot.size() + 1);
  EXPECT_EQ(States(screens.begin(), screens.begin() + static_cast<long>(Boot.size()) + 1), Then(Boot, {"ModeSelectState"}));
  // The play lasts until the run stops: its throw loop ends then, before any second front end.
  size_t loopEnd = run.lines.size(), secondFrontEnd = run.lines.size();
  int frontEnds = 0;
  for (size_t i = 0; i < run.lines.size(); ++i) {
    if (run.lines[i].find("ThrowLoop end") != std::string::npos && loopEnd == run.lines.size()) loopEnd = i;
    if (run.lines[i].find("game::ScreenFlowRoot | Running | run") != std::string::npos && ++frontEnds == 2) secondFrontEnd = i;
  }
  EXPECT_LT(loopEnd, run.lines.size()) << "the play's throw loop ended when the run stopped";
  EXPECT_LT(loopEnd, secondFrontEnd);
  ExpectClean(run);
}

}  // namespace
