// End to end, headless: from the boot scene through the extras on scripted keys. The item grid
// (a cell confirmed), back, then the item viewer: kind 0's object swapped with the grid's first
// object, the lineup stored in slot 2, the Ocean set applied, slot 2 loaded, and leaving. The
// saved lineup and slot 2 are read back from the data folder. Then mode A from the main menu: the
// play's kind-0 objects are the swapped one (the spawner logs each object's kind and row).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/FrontEndRun.h"
#include "tests/game/services/save/SaveTestSupport.h"

namespace {

using e2e::Key;
using States = std::vector<std::string>;

TEST(ExtrasRun, ASwapStoredInSlotTwoSurvivesASetIsSavedOnLeavingAndPlaysInModeA) {
  const std::string script =
      Key(10, "downArrow") + Key(10.5, "downArrow") + Key(11, "enter") +  // extras
      Key(13, "enter") + Key(15, "rightArrow") + Key(15.5, "enter") +      // the grid: a cell confirmed
      Key(17, "escape") +                                                  // back to the extras menu
      Key(19, "downArrow") + Key(19.5, "enter") +                          // the viewer
      Key(22, "enter") + Key(22.5, "downArrow") + Key(23.5, "enter") +     // kind 0 with the grid's first object
      Key(25, "upArrow") + Key(25.5, "upArrow") +                         // up to the lineup, up to the presets
      Key(26.5, "downArrow") + Key(27, "downArrow") + Key(27.5, "enter") +  // store
      Key(28.5, "downArrow") + Key(29, "enter") + Key(30, "enter") +       // slot 2, confirmed
      Key(31, "upArrow") + Key(31.5, "upArrow") + Key(32, "enter") +       // object sets
      Key(33, "downArrow") + Key(33.5, "enter") + Key(34.5, "escape") +    // Ocean applied, back to the menu
      Key(35.5, "downArrow") + Key(36, "enter") +                          // load
      Key(37, "downArrow") + Key(37.5, "enter") + Key(38.5, "enter") +     // slot 2, confirmed
      Key(40, "escape") +                                                  // leave
      Key(42, "escape") +                                                  // the main menu
      Key(44, "enter") + Key(46.5, "escape") +                             // start; the opening movie skipped
      Key(51, "enter") + Key(54, "enter") + Key(57, "space");              // mode A, its start screen, a throw
  const e2e::GameRun run = e2e::RunGame("extras", script, "--headless --seed 1 --frames 3720");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.CountPrefix("[Exception]"), 0);
  EXPECT_EQ(run.CountPrefix("[Error]"), 0);
  States extras;
  for (const std::string& s : run.states) {
    if (s == "ExtrasMenuState" || s == "ItemGridState" || s == "ItemViewerState") extras.push_back(s);
  }
  EXPECT_EQ(extras, (States{"ExtrasMenuState", "ItemGridState", "ExtrasMenuState", "ItemViewerState", "ExtrasMenuState"}));
  EXPECT_TRUE(std::find(run.states.begin(), run.states.end(), "ModeAInPlayState") != run.states.end());

  const std::filesystem::path data = std::filesystem::path(TM_E2E_WORK_DIR) / "extras" / "data";
  game::savetest::GameStart start(data);
  ASSERT_TRUE(start.Load());
  game::SaveManager& save = start.Save();
  std::vector<int> expected(game::SaveManager::DefaultLineup().begin(), game::SaveManager::DefaultLineup().end());
  expected[0] = 0;  // obj_001, the first object by Id, comes first in the grid
  EXPECT_EQ(std::vector<int>(save.GetLineup()->begin(), save.GetLineup()->end()), expected);
  game::LineupPtr slot;
  ASSERT_TRUE(save.TryGetLineupSlot(1, slot));
  EXPECT_EQ(std::vector<int>(slot->begin(), slot->end()), expected);

  // The next play: every kind-0 object it spawns is the swapped one.
  const std::string spawned = "ThrowableSpawner: kind 0 row ";
  int kind0 = 0;
  for (const std::string& line : run.lines) {
    const size_t at = line.find(spawned);
    if (at == std::string::npos) continue;
    ++kind0;
    EXPECT_EQ(line.substr(at + spawned.size()), std::to_string(expected[0]));
  }
  EXPECT_GE(kind0, 1) << "the play's first object is of kind 0";
}

}  // namespace
