// End to end, headless: the options, information and ranking screens from the boot scene on
// scripted keys, read back from the states and texts the game logged and from the settings it
// saved. The main menu opens about 9 s after the start; its entries are play, rankings, extras,
// options, information.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/FrontEndRun.h"

namespace {

using e2e::Key;
using States = std::vector<std::string>;

const States Boot = {"BootState", "SplashScreenState", "GameRootState", "ScreenFlowRoot", "MainMenuState"};
// Cancel on the menu, then confirm the quit.
std::string QuitAt(double seconds) { return Key(seconds, "escape") + Key(seconds + 2, "enter"); }
// From the menu's first entry to the options screen.
std::string ToOptions(double seconds) {
  return Key(seconds, "downArrow") + Key(seconds + 0.5, "downArrow") + Key(seconds + 1, "downArrow") + Key(seconds + 2, "enter");
}

States Then(States head, const States& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

void ExpectClean(const e2e::GameRun& run) {
  EXPECT_EQ(run.CountPrefix("[Exception]"), 0);
  EXPECT_EQ(run.CountPrefix("[Error]"), 0);
}

// The saved settings' JSON text of a run (empty when none was written).
std::string SavedSettings(const std::string& name) {
  std::ifstream in(std::filesystem::path(TM_E2E_WORK_DIR) / name / "data" / "config" / "prefs.json");
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  const std::string s = text.str();
  if (!std::regex_search(s, m, std::regex("\"throwmerge\\.settings\":\"((?:[^\"\\\\]|\\\\.)*)\""))) return {};
  std::string out;
  for (size_t i = 0; i < m[1].str().size(); ++i) {
    const char c = m[1].str()[i];
    if (c == '\\' && i + 1 < m[1].str().size()) {
      out += m[1].str()[++i];
    } else {
      out += c;
    }
  }
  return out;
}

int Setting(const std::string& settings, const std::string& field) {
  std::smatch m;
  if (!std::regex_search(settings, m, std::regex("\"" + field + "\":(-?[0-9]+)"))) return -1;
  return std::stoi(m[1].str());
}

TEST(OptionsRun, EachOptionIsSavedAndTheNextStartAppliesIt) {
  // Language one step right (traditional Chinese), music up, sound down, voices up, the screen
  // mode to windowed, the resolution to 1280 x 720; button 5 applies.
  const std::string script = ToOptions(10) + Key(14, "rightArrow") +                 //
                             Key(14.5, "downArrow") + Key(15, "rightArrow") +        //
                             Key(15.5, "downArrow") + Key(16, "leftArrow") +         //
                             Key(16.5, "downArrow") + Key(17, "rightArrow") +        //
                             Key(17.5, "downArrow") + Key(18, "rightArrow") +        //
                             Key(18.5, "downArrow") + Key(19, "leftArrow") +         //
                             Key(20, "tab") + QuitAt(23);
  const e2e::GameRun run = e2e::RunGame("options-each", script, "--headless --frames 1800");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.states, Then(Boot, {"OptionsScreen", "MainMenuState", "QuitConfirmState", "QuitState"}));
  EXPECT_TRUE(run.Logged("LanguageManager: language tchinese applied"));
  ExpectClean(run);
  const std::string settings = SavedSettings("options-each");
  ASSERT_FALSE(settings.empty());
  EXPECT_EQ(Setting(settings, "Language"), 2);
  EXPECT_EQ(Setting(settings, "VolumeLevel1"), 60);
  EXPECT_EQ(Setting(settings, "VolumeLevel2"), 40);
  EXPECT_EQ(Setting(settings, "VolumeLevel3"), 60);
  EXPECT_EQ(Setting(settings, "ScreenModeIndex"), 1);
  EXPECT_NE(settings.find("{\"x\":1280.0,\"y\":720.0}]"), std::string::npos) << settings;

  // The next start, on those settings, boots in that language and keeps them.
  const e2e::GameRun next = e2e::RunGame("options-each-next", QuitAt(10), "--headless --frames 900", settings);
  EXPECT_EQ(next.exitCode, 0);
  std::string applied;  // the last language applied before the boot state ran
  for (const std::string& line : next.lines) {
    if (line.find("game::BootState") != std::string::npos) break;
    if (line.find("LanguageManager: language ") != std::string::npos) applied = line;
  }
  EXPECT_NE(applied.find("tchinese"), std::string::npos) << applied;
  ExpectClean(next);
}

TEST(OptionsRun, CancellingPutsTheVolumeBackAndSavesNothing) {
  const std::string script = ToOptions(10) + Key(14.5, "downArrow") + Key(15, "rightArrow") + Key(16, "escape") + QuitAt(19);
  const e2e::GameRun run = e2e::RunGame("options-cancel", script, "--headless --frames 1500");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.states, Then(Boot, {"OptionsScreen", "MainMenuState", "QuitConfirmState", "QuitState"}));
  const std::string settings = SavedSettings("options-cancel");
  if (!settings.empty()) {
    EXPECT_EQ(Setting(settings, "VolumeLevel1"), 50) << settings;
  }
  ExpectClean(run);
}

TEST(OptionsRun, InformationPagesTurnAndReturnToTheMenu) {
  // Up wraps to the information entry; two pages right, one left, then confirm returns.
  const std::string script = Key(10, "upArrow") + Key(11, "enter") + Key(13, "rightArrow") + Key(13.5, "rightArrow") +
                             Key(14, "leftArrow") + Key(15, "enter") + Key(17, "upArrow") + Key(18, "enter") +
                             Key(20, "escape") + QuitAt(22);
  const e2e::GameRun run = e2e::RunGame("info-pages", script, "--headless --frames 1800");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.states, Then(Boot, {"InfoPagesState", "MainMenuState", "InfoPagesState", "MainMenuState",
                                    "QuitConfirmState", "QuitState"}));
  ExpectClean(run);
}

TEST(OptionsRun, RankingsTwiceWithinTheCooldownReachTheBoard) {
  const std::string script = Key(10, "downArrow") + Key(11, "enter") + Key(14, "escape") +  //
                             Key(16, "downArrow") + Key(17, "enter") + Key(20, "rightArrow") + Key(21, "escape") +
                             QuitAt(24);
  const e2e::GameRun run = e2e::RunGame("rankings-cooldown", script, "--headless --frames 2100");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.states, Then(Boot, {"RankingFetchState", "RankingScreen", "MainMenuState", "RankingFetchState",
                                    "RankingScreen", "MainMenuState", "QuitConfirmState", "QuitState"}));
  ExpectClean(run);
}

TEST(OptionsRun, ATimedOutBoardOffersTheDialogBothWays) {
  // The store never answers downloads: each fetch times out after 5 s. First answer: retry (the
  // second choice), which times out again; second answer: go on to the board.
  const std::string script = Key(10, "downArrow") + Key(11, "enter") +        //
                             Key(18, "downArrow") + Key(18.5, "enter") +      //
                             Key(26, "enter") + Key(29, "escape") + QuitAt(32);
  const e2e::GameRun run =
      e2e::RunGame("rankings-timeout", script, "--headless --frames 2700", {}, "THROWMERGE_STORE_FAULTS=download=silent");
  EXPECT_EQ(run.exitCode, 0);
  const std::string dialog = "ChoiceDialogState<game::RankingFetchState,";  // the logged name, to its first space
  EXPECT_EQ(run.states, Then(Boot, {"RankingFetchState", dialog, "RankingFetchState", dialog,
                                    "RankingScreen", "MainMenuState", "QuitConfirmState", "QuitState"}));
  EXPECT_EQ(run.CountPrefix("[Exception]"), 0);
}

}  // namespace
