// The session HUD's counters and inputs, mode B's time and count, and the in-session volume rows,
// on the shipped HUD prefabs.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/testing/TestWorld.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/AnimatorFlagPanel.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"
#include "game/ui/SessionHud.h"
#include "game/ui/SessionVolumeRows.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

// Sends values to the shipped HUD prefabs and reads the outcome from counters, text components,
// animator states and the save data. The fixture loads the object table and a save before the test
// body, and LoadHud then loads a view without playing its opening. Where a check follows SetValue
// with no world step, the change has to be immediate; where StepSeconds comes between, a roll or
// an animation is being timed. Counters hold the real number while their text holds what is
// displayed, so the two are checked separately.
class SessionHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    ASSERT_NO_FATAL_FAILURE(testing::LoadSave(world));
  }
  // Returns the view after its first frame. A failed load is only recorded here, since a function
  // with a result cannot use ASSERT, so each caller asserts that the pointer is not null before
  // using it.
  template <class THud>
  THud* LoadHud(const std::string& key) {
    engine::Task<LoadedView<THud>> task = ScreenViewExtensions::LoadViewAsync<THud>(key, {});
    EXPECT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 30));
    THud* hud = task.GetResult().View.Get();
    EXPECT_NE(hud, nullptr) << key;
    world.Step(1);  // Start
    return hud;
  }
  static std::string Shown(engine::ui::Text* text) { return text->GetText(); }
  static std::string TextOf(engine::Component* c, const std::string& child) {
    engine::Transform* t = c->GetTransform()->Find(child);
    // A path that does not exist gives a marker string, so the comparison fails with the path in
    // its message instead of dereferencing null.
    return t ? t->GetGameObject()->GetComponent<engine::ui::Text>()->GetText() : "<missing " + child + ">";
  }

  engine::testing::TestWorld world;
};

TEST_F(SessionHudTest, CountersClampTheirTextAndRollOnlyUpwards) {
  SessionHud* hud = LoadHud<SessionHud>(PlatformTextTables::ModeA().ModeAHudKey);
  ASSERT_NE(hud, nullptr);
  RollingCounter& total = *hud->TotalCounter();
  const std::string totalPath = "ScoreBox/Total";
  EXPECT_EQ(TextOf(hud, totalPath), "0");

  // A chain end sets the total; a number far past the display shows its largest value, a negative one 0.
  hud->SetValue(HudCommand(3, 1, 0, 1250000, 0, 1.0f));
  // The roll takes 0.2 s, so after 0.25 s the counter has reached its target.
  world.StepSeconds(0.25f);
  EXPECT_EQ(total.Shown(), 1250000) << "the counter keeps the real number";
  EXPECT_EQ(TextOf(hud, totalPath), "999999");
  hud->SetValue(HudCommand(3, 1, 0, -5, 0, 1.0f));
  EXPECT_EQ(TextOf(hud, totalPath), "0") << "a decrease shows at once";
  EXPECT_EQ(total.Shown(), -5);

  // 100 -> 40 at once; 40 -> 100 rolls over 0.2 s.
  hud->SetValue(HudCommand(3, 1, 0, 100, 0, 1.0f));
  world.StepSeconds(0.3f);
  // Kind 4 sets the total just as kind 3 does.
  hud->SetValue(HudCommand(4, 2, 0, 40, 0, 1.0f));
  EXPECT_EQ(TextOf(hud, totalPath), "40");
  hud->SetValue(HudCommand(4, 2, 0, 100, 0, 1.0f));
  // Half of the roll has passed. Only the open range 40 to 100 is checked, so the test does not
  // fix the curve of the roll.
  world.StepSeconds(0.1f);
  EXPECT_GT(total.Shown(), 40);
  EXPECT_LT(total.Shown(), 100);
  world.StepSeconds(0.15f);
  EXPECT_EQ(total.Shown(), 100);
  EXPECT_EQ(TextOf(hud, totalPath), "100");

  // Only 0 resets the total.
  hud->SetValue(HudChainResetValue{3});
  // A reset value of 3 leaves the 100 in place.
  EXPECT_EQ(total.Shown(), 100);
  hud->SetValue(HudChainResetValue{0});
  EXPECT_EQ(TextOf(hud, totalPath), "0");
}

TEST_F(SessionHudTest, AChainStartDropsTheChainCounterShowsThePopupAndLeavesTheTotal) {
  SessionHud* hud = LoadHud<SessionHud>(PlatformTextTables::ModeA().ModeAHudKey);
  ASSERT_NE(hud, nullptr);
  RollingCounter& chain = *hud->ChainCounter();
  RollingCounter& total = *hud->TotalCounter();
  // Kind 2 updates a running chain: 2 goes to the bonus count, 57 to the chain and 1.5 to the
  // factor, shown as x1.5.
  hud->SetValue(HudCommand(2, 2, 0, 0, 57, 1.5f));
  world.StepSeconds(0.3f);
  ASSERT_EQ(chain.Shown(), 57);
  EXPECT_EQ(TextOf(hud, "BonusA/BonusCount"), "2");
  EXPECT_EQ(TextOf(hud, "BonusB/BonusFactor"), "x1.5");

  // From 57 straight to 12 would be a decrease and would show at once. The chain start puts the
  // counter at 0 first, so the 12 is rolled up to.
  hud->SetValue(HudCommand(1, 1, 0, 999, 12, 1.0f));
  EXPECT_EQ(chain.Shown(), 0) << "shown at once";
  EXPECT_EQ(TextOf(hud, "ChainPopup/Chain"), "0");
  world.StepSeconds(0.1f);
  EXPECT_GT(chain.Shown(), 0);
  EXPECT_LT(chain.Shown(), 12);
  world.StepSeconds(0.15f);
  EXPECT_EQ(chain.Shown(), 12);
  // The command carried 999 for the total, and a chain start must ignore it.
  EXPECT_EQ(total.Shown(), 0) << "the total moves only at chain ends";
  world.StepSeconds(0.2f);
  EXPECT_TRUE(hud->ChainPopup()->GetCurrentAnimatorStateInfo(0).IsName("Shown"));

  // An unknown kind throws before the chain counter changes.
  EXPECT_THROW(hud->SetValue(HudCommand(5, 0, 0, 0, 70, 1.0f)), engine::ArgumentOutOfRangeException);
  // Waits longer than a roll, so a 70 that had slipped through before the exception would be
  // visible by now.
  world.StepSeconds(0.3f);
  EXPECT_EQ(chain.Shown(), 12);
  // A chain end hides the popup.
  hud->SetValue(HudCommand(4, 3, 0, 500, 0, 1.0f));
  world.StepSeconds(0.5f);
  EXPECT_TRUE(hud->ChainPopup()->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
  EXPECT_EQ(total.Shown(), 500);
}

TEST_F(SessionHudTest, LineupIconsFollowTheSavedLineupAndRowsOutsideTheTableLeaveThem) {
  SessionHud* hud = LoadHud<SessionHud>(PlatformTextTables::ModeA().ModeAHudKey);
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(hud->LineupIcons().size(), 11u);
  ASSERT_LE(hud->IconPool()->Count(), 2) << "preloaded one per frame";
  // Enough frames for the preload to finish, which leaves ten icons waiting in the pool.
  world.Step(12);
  EXPECT_EQ(hud->IconPool()->Count(), 10);

  hud->SetValue(LineupRefreshValue{});
  const ObjectMasterTable& table = MasterDataStore::ObjectTable();
  for (int i = 0; i < 11; ++i) {
    // A lineup entry is a row index into the table, not an ID. The row supplies the ID, and the ID
    // finds the sprite in the cache.
    const ObjectMaster& row = table.All()[SaveManager::Instance().GetLineupEntry(i)];
    EXPECT_EQ(hud->LineupIcons()[static_cast<size_t>(i)]->GetSprite(), ObjectAssetCache::Instance().At(row.ID().View()).Sprite()) << i;
  }
  engine::Sprite* before = hud->LineupIcons()[0]->GetSprite();
  // Rows run from 0 to Count() - 1, so this entry lies past the end of the table.
  SaveManager::Instance().SetLineupEntry(0, table.Count() + 3);
  world.ClearLogs();
  hud->SetValue(LineupRefreshValue{});
  // The second refresh meets the same bad entry, and the warning count must stay at one.
  hud->SetValue(LineupRefreshValue{});
  EXPECT_EQ(hud->LineupIcons()[0]->GetSprite(), before);
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning), 1) << "logged once";

  // A flying icon goes to its slot and returns to the pool 3 s later.
  hud->SetValue(LineupFlyValue{4});
  EXPECT_EQ(hud->IconPool()->Count(), 9);
  // Just past the 3 s flight time, when the pool is back from 9 to 10.
  world.StepSeconds(3.1f);
  EXPECT_EQ(hud->IconPool()->Count(), 10);
  // The slots are 0 to 10, so 11 is the first index outside them.
  EXPECT_THROW(hud->SetValue(LineupPulseValue{11}), engine::ArgumentOutOfRangeException);
}

TEST_F(SessionHudTest, EveryLabelOfBothHudsHasItsTextInEveryLanguage) {
  const auto& locales = engine::LocalizationSettings::AvailableLocales();
  // A fixed count keeps the loops below from passing on an empty list of languages; the minimum
  // number of labels does the same for the labels.
  ASSERT_EQ(locales.size(), 11u);
  for (const std::string& key : {PlatformTextTables::ModeA().ModeAHudKey, PlatformTextTables::ModeB().ModeBHudKey}) {
    // Mode B's prefab is requested as a SessionHud here and as an AnimatorFlagPanel elsewhere, so
    // it has to answer to both types.
    SessionHud* hud = LoadHud<SessionHud>(key);
    ASSERT_NE(hud, nullptr);
    // The true argument includes inactive objects, so labels in closed panels are checked too.
    const auto labels = hud->GetGameObject()->GetComponentsInChildren<LocalizedLabel>(true);
    EXPECT_GE(labels.size(), 19u) << key;
    for (const LocalizedLabel* label : labels) {
      const LocalizedStringRef& ref = label->Reference();
      for (const engine::Locale& locale : locales) {
        const std::optional<std::string> text = engine::LocalizationSettings::FindEntry(ref.m_table, ref.m_entry, locale.Code);
        EXPECT_TRUE(text && !text->empty()) << ref.m_entry << " in " << locale.Code;
      }
    }
  }
}

TEST_F(SessionHudTest, TheRemainingTimeShowsTheSecondsOfItsOwnWholeSecond) {
  AnimatorFlagPanel* hud = LoadHud<AnimatorFlagPanel>(PlatformTextTables::ModeB().ModeBHudKey);
  ASSERT_NE(hud, nullptr);
  // Seconds are cut, not rounded: 59.5 stays 0:59 where rounding would give a full minute, and 0.4
  // is already 0:00. Minutes have no leading zero and seconds have two digits.
  const std::pair<float, const char*> cases[] = {{61.0f, "1:01"}, {59.5f, "0:59"}, {59.4f, "0:59"}, {180.0f, "3:00"}, {0.4f, "0:00"}};
  for (const auto& [seconds, shown] : cases) {
    hud->SetValue(RemainingTimeValue{seconds});
    EXPECT_EQ(TextOf(hud, "TimeBox/Time"), shown) << seconds;
  }
  hud->SetValue(BonusSecondsValue{5});
  EXPECT_EQ(TextOf(hud, "BonusSeconds/Count"), "+5");

  // Shown keeps its state while the time box is disabled and enabled again.
  hud->Show();
  world.Step(2);
  auto* flag = hud->GetTransform()->Find("TimeBox")->GetGameObject()->GetComponent<engine::Animator>();
  // Asserted before the animator is switched off, so that the same check afterwards means the
  // state was kept.
  ASSERT_TRUE(flag->GetCurrentAnimatorStateInfo(0).IsName("Warning"));
  flag->SetEnabled(false);
  flag->SetEnabled(true);
  world.Step(1);
  EXPECT_TRUE(flag->GetCurrentAnimatorStateInfo(0).IsName("Warning"));
  EXPECT_TRUE(flag->GetBool(AnimatorFlagPanel::FlagHash()));
  hud->Hide();
  world.Step(2);
  EXPECT_TRUE(flag->GetCurrentAnimatorStateInfo(0).IsName("Calm"));
}

TEST_F(SessionHudTest, VolumeRowsStoreApplyAndSaveAndRowThreeChecksAtTheOldVolume) {
  SessionHud* hud = LoadHud<SessionHud>(PlatformTextTables::ModeA().ModeAHudKey);
  ASSERT_NE(hud, nullptr);
  MenuListView* panel = hud->VolumePanel();
  // The row number is also the item's index in the panel's list. A cast to a reference throws if
  // the item is of another type, so a wrong prefab ends the test here.
  auto& row3 = dynamic_cast<ValueSelectorMenuItem&>(panel->List()->GetItem(3));
  SaveManager& save = SaveManager::Instance();
  save.SetVolumeLevel3(70);
  std::vector<std::string> events;
  // Writes down the stored level at the moment of each cue, which reveals whether a cue plays
  // before or after the new level is stored. Set before Setup, it also shows that Setup itself
  // plays nothing.
  SoundApi::SetPlayObserver([&](std::string_view cue) { events.push_back(std::string(cue) + " at " + std::to_string(save.GetVolumeLevel3())); });
  SessionVolumeRows::Setup(3, hud, row3);
  // Levels go in steps of ten, so 70 is index 7.
  EXPECT_EQ(row3.Index(), 7);
  row3.ChangeValue(0, 1);
  // Both cues see 70 although the row has moved to 80: they play before the new level is stored.
  EXPECT_EQ((std::vector<std::string>{"Switch at 70", "VolumeCheck at 70"}), events);
  EXPECT_EQ(save.GetVolumeLevel3(), 80);
  EXPECT_TRUE(save.IsDirty().Value()) << "saved";
  row3.ChangeValue(0, -1);
  row3.ChangeValue(0, -1);
  EXPECT_EQ(save.GetVolumeLevel3(), 60);
  // Three moves with two cues each.
  EXPECT_EQ(events.size(), 6u);

  // A level off the steps shows at the nearest step; an index outside them changes nothing.
  auto& row1 = dynamic_cast<ValueSelectorMenuItem&>(panel->List()->GetItem(1));
  save.SetVolumeLevel1(47);
  SessionVolumeRows::Setup(1, hud, row1);
  // 47 lies between 40 and 50 and is nearer to 50, which is index 5.
  EXPECT_EQ(row1.Index(), 5);
  EXPECT_EQ(save.GetVolumeLevel1(), 47) << "kept until the row moves";
  world.ClearLogs();
  // Indices run from 0 to 10 for levels 0 to 100. Calling OnChanged directly passes an index that
  // the row would not reach.
  SessionVolumeRows::OnChanged(1, 11);
  EXPECT_EQ(save.GetVolumeLevel1(), 47);
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "index 11"));
  // The observer refers to local variables of this test, so it has to be removed before they go
  // out of scope.
  SoundApi::SetPlayObserver(nullptr);
}

}  // namespace
}  // namespace game
