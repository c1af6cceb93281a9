// End to end, headless: both modes played from the main menu on scripted keys (a scoring play and a
// play that scores nothing in each), then what the game left in its data folder read back with the
// game's save readers and the store stand-in's test API: the local rankings, the uploads on the
// boards, the lineup and the achievement records.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/steamworks/SteamUser.h"
#include "engine/steamworks/StoreTestApi.h"
#include "tests/e2e/FrontEndRun.h"
#include "tests/game/services/save/SaveTestSupport.h"

namespace {

using Entries = std::vector<std::pair<int32_t, int32_t>>;  // (score, extra)
using Details = std::vector<int32_t>;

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

Entries EntriesOf(const game::SaveManager::RankingList& list) {
  Entries out;
  if (list) {
    for (const game::LocalRankingEntry& e : *list) out.emplace_back(e.Score, e.Extra);
  }
  return out;
}

int32_t Counter(const game::SaveManager& save, const std::string& id) {
  const auto record = save.FindAchievementRecord(id);
  return record ? record->Counter.Value() : -1;
}

std::vector<int32_t> Lineup(const game::SaveManager& save) {
  return save.GetLineup() ? std::vector<int32_t>(save.GetLineup()->begin(), save.GetLineup()->end()) : std::vector<int32_t>();
}

// The player's own entries on a board of the store (read from the run's store folder).
std::vector<engine::steamworks::testing::BoardEntryView> OwnEntries(const std::string& board) {
  const engine::steamworks::CSteamID me = engine::steamworks::SteamAPI_ISteamUser_GetSteamID();
  std::vector<engine::steamworks::testing::BoardEntryView> own;
  for (const auto& e : engine::steamworks::testing::BoardEntries(board)) {
    if (e.user == me) own.push_back(e);
  }
  return own;
}

// Each online category's board holds the play's upload once: its score and details [throws,
// minutes, the top kind's row]; the other mode's boards hold nothing of the player.
void ExpectUploads(const std::string& suffix, const std::string& otherSuffix, int32_t score, const Details& details) {
  for (const std::string category : {"AllTime", "Season1", "Season2"}) {
    const auto own = OwnEntries(category + suffix);
    ASSERT_EQ(own.size(), 1u) << category + suffix;
    EXPECT_EQ(own[0].score, score) << category + suffix;
    EXPECT_EQ(own[0].details, details) << category + suffix;
    EXPECT_TRUE(OwnEntries(category + otherSuffix).empty()) << category + otherSuffix;
  }
}

TEST(ModeRun, ModeAScoringPlayIsUploadedAndACalmPlayCompletesTheCalmPlayAchievement) {
  const e2e::GameRun run = e2e::RunGame("mode-a-full", Script("mode-a.txt"), "--headless --scene scenes/e2e-endzone --frames 9200");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.CountPrefix("[Exception]"), 0);
  EXPECT_EQ(run.CountPrefix("[Error]"), 0);
  // The scoring play improves every online category: the ranking result window shows; the calm play
  // improves none and goes to the board at once, after its reward.
  const std::vector<std::string> expected = {
      "BootState", "SplashScreenState", "GameRootState", "ScreenFlowRoot", "MainMenuState", "ModeSelectState",
      "ModeAStartState", "ModeAPlaySessionState", "ModeAInPlayState", "ModeAResultState",
      "RankingSubmitState", "RankingResultState", "ModeARankingState", "ModeAContinueMenuState",
      "ModeAPlaySessionState", "ModeAInPlayState", "ModeAResultState", "SelectionScreen",
      "RankingSubmitState", "ModeARankingState", "ModeAContinueMenuState",
      "ScreenFlowRoot", "MainMenuState", "QuitConfirmState", "QuitState"};
  EXPECT_EQ(StatesOf(run), expected);
  EXPECT_EQ(run.CountPrefix("[Log] [GameFlow] game::ThrowState | Running | ThrowLoop end"), 2) << "each play ended at the zone";

  game::savetest::GameStart start(std::filesystem::path(TM_E2E_WORK_DIR) / "mode-a-full" / "data");
  ASSERT_TRUE(start.Load()) << "the run saved its progress";
  const game::SaveManager& save = start.Save();
  // Each play recorded once, best first, with the top kind's row (kind 10's default object, 17) as extra.
  EXPECT_EQ(EntriesOf(save.GetLocalRankingA()), (Entries{{15, 17}, {0, 17}}));
  EXPECT_TRUE(EntriesOf(save.GetLocalRankingB()).empty());
  // Eight throws in a play of more than one minute; the calm play's 0 is not better than 15: not uploaded.
  ExpectUploads("", "_TimeAttack", 15, Details{8, 1, 17});
  // The calm play's reward object took lineup position 1; the rest is the default lineup.
  std::vector<int32_t> lineup(game::SaveManager::DefaultLineup().begin(), game::SaveManager::DefaultLineup().end());
  lineup[1] = 33;
  EXPECT_EQ(Lineup(save), lineup);
  EXPECT_EQ(Counter(save, "ach_calm_play"), 1) << "the scoring play counts nothing towards it";
  EXPECT_TRUE(save.GetPendingUnlockIds() == nullptr || save.GetPendingUnlockIds()->empty()) << "the unlock was shown and accepted";
}

TEST(ModeRun, ModeBScoringPlayEndedAtTheZoneIsUploadedAndATimeUpPlayIsRecorded) {
  const e2e::GameRun run = e2e::RunGame("mode-b-full", Script("mode-b.txt"), "--headless --scene scenes/e2e-endzone --frames 17400");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.CountPrefix("[Exception]"), 0);
  EXPECT_EQ(run.CountPrefix("[Error]"), 0);
  // The zone's end shows the first result, with no selection screen (the play merged: nothing
  // unlocked); time-up shows the second result and improves no category.
  const std::vector<std::string> expected = {
      "BootState", "SplashScreenState", "GameRootState", "ScreenFlowRoot", "MainMenuState", "ModeSelectState",
      "ModeBStartState", "ModeBPlaySessionState", "ModeBInPlayState", "ModeBResultState",
      "RankingSubmitState", "RankingResultState", "ModeBRankingState", "ModeBContinueMenuState",
      "ModeBPlaySessionState", "ModeBInPlayState", "ModeBAltResultState",
      "RankingSubmitState", "ModeBRankingState", "ModeBContinueMenuState",
      "ScreenFlowRoot", "MainMenuState", "QuitConfirmState", "QuitState"};
  EXPECT_EQ(StatesOf(run), expected);

  game::savetest::GameStart start(std::filesystem::path(TM_E2E_WORK_DIR) / "mode-b-full" / "data");
  ASSERT_TRUE(start.Load()) << "the run saved its progress";
  const game::SaveManager& save = start.Save();
  EXPECT_EQ(EntriesOf(save.GetLocalRankingB()), (Entries{{15, 17}, {0, 17}}));
  EXPECT_TRUE(EntriesOf(save.GetLocalRankingA()).empty());
  // Nine throws within the first minute; the time-up play's 0 is not better than 15: not uploaded.
  ExpectUploads("_TimeAttack", "", 15, Details{9, 0, 17});
  // Neither play completes the calm play: the scoring one merged, time-up makes no reports.
  EXPECT_EQ(Counter(save, "ach_calm_play"), 0);
  const auto& defaults = game::SaveManager::DefaultLineup();
  EXPECT_EQ(Lineup(save), std::vector<int32_t>(defaults.begin(), defaults.end()));
}

}  // namespace
