// End to end, headless: mode A played from the main menu on scripted keys, then the progress the
// game left in its data folder read back: the local ranking, the lineup and the achievement records.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/LengthPrefixedString.h"
#include "tests/e2e/FrontEndRun.h"

namespace {

using nlohmann::json;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The saved progress of a run's data folder, as the save handler stores it in remote storage.
json SavedProgress(const std::filesystem::path& data) {
  const std::string bytes = ReadAll(data / "store" / "remote" / "throwmerge_progress.sav");
  if (bytes.empty()) return json();
  const json prefs = json::parse(engine::LengthPrefixedString::Decode(bytes));
  const auto& keys = prefs.at("m_keys");
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == "throwmerge.progress") return json::parse(prefs.at("m_values")[i].get<std::string>());
  }
  return json();
}

int32_t Counter(const json& progress, const std::string& id) {
  for (const json& r : progress.at("AchievementRecords")) {
    if (r.at("Id") == id) return r.at("Counter").at("value").get<int32_t>();
  }
  return -1;
}

std::vector<std::string> StatesOf(const e2e::GameRun& run) {
  std::vector<std::string> states;
  for (const std::string& s : run.states) {
    if (s.rfind("Movie", 0) != 0) states.push_back(s.substr(0, s.find('<')));
  }
  return states;
}

std::string Script(const char* name) {
  std::ifstream in(std::string(TM_E2E_SOURCE_DIR) + "/" + name);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ModeRun, ModeAWithoutMergesEndsAtTheZoneCompletesTheCalmPlayAndIsRecordedTwice) {
  const e2e::GameRun run = e2e::RunGame("mode-a-full", Script("mode-a.txt"), "--headless --scene scenes/e2e-endzone --frames 7400");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.CountPrefix("[Exception]"), 0);
  EXPECT_EQ(run.CountPrefix("[Error]"), 0);
  const std::vector<std::string> states = StatesOf(run);
  const std::vector<std::string> expected = {
      "BootState", "SplashScreenState", "GameRootState", "ScreenFlowRoot", "MainMenuState", "ModeSelectState",
      "ModeAStartState", "ModeAPlaySessionState", "ModeAInPlayState", "ModeAResultState", "SelectionScreen",
      "RankingSubmitState", "ModeARankingState", "ModeAContinueMenuState",
      "ModeAPlaySessionState", "ModeAInPlayState", "ModeAResultState",
      "RankingSubmitState", "ModeARankingState", "ModeAContinueMenuState",
      "ScreenFlowRoot", "MainMenuState", "QuitConfirmState", "QuitState"};
  EXPECT_EQ(states, expected);
  EXPECT_EQ(run.CountPrefix("[Log] [GameFlow] game::ThrowState | Running | ThrowLoop end"), 2) << "each play ended at the zone";

  const std::filesystem::path data = std::filesystem::path(TM_E2E_WORK_DIR) / "mode-a-full" / "data" / "data";  // Paths::DataDir()
  const json progress = SavedProgress(data);
  ASSERT_TRUE(progress.is_object()) << "the run saved its progress";
  // Each play records its score once, with the top kind's row (kind 10's default object) as extra.
  EXPECT_EQ(progress.at("LocalRankingA"), json::parse(R"([{"Score":0,"Extra":17},{"Score":0,"Extra":17}])"));
  EXPECT_TRUE(progress.at("LocalRankingB").empty());
  // The calm play's reward object took lineup position 1; the rest is the default lineup.
  EXPECT_EQ(progress.at("Lineup"), json::parse("[28, 33, 26, 25, 24, 21, 22, 23, 19, 18, 17]"));
  EXPECT_EQ(Counter(progress, "ach_calm_play"), 1) << "the second calm play counts no further: the record is complete";
  EXPECT_TRUE(progress.at("PendingUnlockIds").empty()) << "the unlock was shown and accepted";
  // A score of 0 is not better than no entry, so nothing was uploaded: no board was written.
  EXPECT_FALSE(std::filesystem::exists(data / "store" / "leaderboards.json"));
}

TEST(ModeRun, ModeBToTimeUpThenEndedAtTheZoneRecordsBothPlays) {
  const e2e::GameRun run = e2e::RunGame("mode-b-full", Script("mode-b.txt"), "--headless --scene scenes/e2e-endzone --frames 18200");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.CountPrefix("[Exception]"), 0);
  EXPECT_EQ(run.CountPrefix("[Error]"), 0);
  // Time-up shows the second result and no selection screen; the zone's end shows the first.
  const std::vector<std::string> expected = {
      "BootState", "SplashScreenState", "GameRootState", "ScreenFlowRoot", "MainMenuState", "ModeSelectState",
      "ModeBStartState", "ModeBPlaySessionState", "ModeBInPlayState", "ModeBAltResultState",
      "RankingSubmitState", "ModeBRankingState", "ModeBContinueMenuState",
      "ModeBPlaySessionState", "ModeBInPlayState", "ModeBResultState", "SelectionScreen",
      "RankingSubmitState", "ModeBRankingState", "ModeBContinueMenuState",
      "ScreenFlowRoot", "MainMenuState", "QuitConfirmState", "QuitState"};
  EXPECT_EQ(StatesOf(run), expected);

  const std::filesystem::path data = std::filesystem::path(TM_E2E_WORK_DIR) / "mode-b-full" / "data" / "data";
  const json progress = SavedProgress(data);
  ASSERT_TRUE(progress.is_object()) << "the run saved its progress";
  EXPECT_EQ(progress.at("LocalRankingB"), json::parse(R"([{"Score":0,"Extra":17},{"Score":0,"Extra":17}])"));
  EXPECT_TRUE(progress.at("LocalRankingA").empty());
  // The time-up play makes no reports; the calm play ended at the zone completes the record.
  EXPECT_EQ(Counter(progress, "ach_calm_play"), 1);
  EXPECT_EQ(progress.at("Lineup"), json::parse("[28, 33, 26, 25, 24, 21, 22, 23, 19, 18, 17]"));
  EXPECT_FALSE(std::filesystem::exists(data / "store" / "leaderboards.json")) << "scores of 0 are not uploaded";
}

}  // namespace
