// The facade's operations that no game code calls: the fixed cues, the composed secondary cue, the
// checked volume setter, the constant getters and the stored integer; and the clip player.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioClipPlayer.h"
#include "tests/game/audio/SoundFixture.h"

using game::SlotList;
using game::SoundApi;
using game::SoundManager;

namespace {

// Traces each fixed or composed cue call to the cue it started, using one generated sheet and
// looking at which of its cue players exist. SetUp must write the sheet before loading it, and
// keeps the manager's entry for PlayedCues to read. The tests outside this fixture build a bare
// world with no sound manager, and check static values, stored flags, tasks that complete at once
// and the clip player.
class SoundFacadeTest : public soundtests::SoundFixture {
 protected:
  void SetUp() override {
    // One sheet with every fixed cue and one composed name, so each play can be traced to its cue.
    std::string cues;
    for (std::string_view name : SoundApi::FixedCueNames) {
      // The frame count picks the clip file, so it must be one of the lengths the fixture writes:
      // 1, 3, 6, 30 or 60. The first cue gets no comma before it because the text is still empty.
      cues += (cues.empty() ? "" : ", ") + soundtests::CueJson(std::string(name), "SE", {soundtests::Track("t", 3)});
    }
    cues += ", " + soundtests::CueJson(SoundApi::ComposedCueName("Row7", "Win"), "Voice", {soundtests::Track("v", 6)});
    testfixtures::WriteText(world.DataDir() / "content/audio/cuesheets/Fixed.json",
                            "{\"name\": \"Fixed\", \"cues\": [" + cues + "]}");
    Load({"Fixed"});
    entry = manager->FindCueSheetEntry("Fixed");
    // A fatal failure in SetUp keeps the test body from running, so PlayedCues can use the entry
    // and its players without checking them again.
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->Players.has_value());
  }
  // The cues of the sheet that have been played (their players exist).
  std::vector<std::string> PlayedCues() const {
    std::vector<std::string> played;
    // The players stand in the same order as the sheet's cues, one place for each, and a place
    // stays empty until its cue is played.
    const auto& sheetCues = entry->Asset->Sheet().cues;
    for (size_t i = 0; i < sheetCues.size(); ++i) {
      if ((*entry->Players)[i]) played.push_back(sheetCues[i].name);
    }
    return played;
  }

  // Owned by the manager. Unloading the sheet could drop the entry and leave this dangling, so no
  // test of this fixture unloads it.
  SoundManager::CueSheetEntry* entry = nullptr;
};

}  // namespace

TEST_F(SoundFacadeTest, EachFixedCuePlaysItsOwnCueOnAnSeSlot) {
  using Play = int (*)();
  // The order must match FixedCueNames, since one index selects the function, the expected name
  // and the expected slot.
  const Play plays[] = {&SoundApi::PlayFixedCue01, &SoundApi::PlayFixedCue02, &SoundApi::PlayFixedCue03,
                        &SoundApi::PlayFixedCue04, &SoundApi::PlayFixedCue05, &SoundApi::PlayFixedCue06,
                        &SoundApi::PlayFixedCue07, &SoundApi::PlayFixedCue08, &SoundApi::PlayFixedCue09,
                        &SoundApi::PlayFixedCue10, &SoundApi::PlayFixedCue11, &SoundApi::PlayFixedCue12,
                        &SoundApi::PlayFixedCue13, &SoundApi::PlayFixedCue14, &SoundApi::PlayFixedCue15};
  static_assert(std::size(plays) == std::size(SoundApi::FixedCueNames));
  for (size_t i = 0; i < std::size(plays); ++i) {
    SCOPED_TRACE(SoundApi::FixedCueNames[i]);
    EXPECT_EQ(plays[i](), static_cast<int>(i));  // a new SE slot each, none appended
    const std::vector<std::string> played = PlayedCues();
    // One more player than in the last round means a cue not played before. With i = 2 there must
    // be three; a function that repeated an earlier cue would leave two.
    ASSERT_EQ(played.size(), i + 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), SoundApi::FixedCueNames[i]), 1);
  }
  // No step has passed, so the fifteen cues still hold slots 0 to 14 and this play takes the last
  // free one.
  EXPECT_EQ(SoundApi::PlayFixedCue01(), 15);
  EXPECT_EQ(SoundApi::PlayFixedCue02(), -1);  // sixteen busy slots: no new one is asked for
  EXPECT_EQ(manager->Slots(SlotList::Se).size(), 16u);
}

TEST_F(SoundFacadeTest, TheComposedSecondaryCueJoinsPrefixFirstSeparatorAndSecond) {
  EXPECT_EQ(SoundApi::ComposedCueName("Row7", "Win"), "Composed_Row7_Win");
  EXPECT_EQ(SoundApi::PlayComposedSecondaryCue("Row7", "Win"), 0);
  // The cue must land in the secondary list and leave the SE list alone, though both would have
  // answered index 0.
  EXPECT_TRUE(Slot(SlotList::Secondary, 0).IsValid());
  EXPECT_FALSE(Slot(SlotList::Se, 0).IsValid());
  // The sheet holds no cue of this composed name, so the play fails although slots are free.
  EXPECT_EQ(SoundApi::PlayComposedSecondaryCue("Row7", "Lose"), -1);
}

TEST_F(SoundFacadeTest, TheCheckedVolume1SetsBothParametersAndAnswersForTheSecond) {
  // 20 * log10(0.1) is -20 dB, expected on both parameters.
  EXPECT_TRUE(SoundApi::TrySetVolume1(0.1f));
  for (const char* parameter : {"BgmVolume", "MovieVolume"}) {
    float value = 0.0f;
    ASSERT_TRUE(mixer->GetFloat(parameter, value));
    EXPECT_NEAR(value, -20.0f, 1e-4f) << parameter;
  }
  // The getters answer 1 even after 0.1 was set, so the level in force has to be read from the
  // mixer.
  for (float got : {SoundApi::GetVolume1(), SoundApi::GetVolume2(), SoundApi::GetVolume3()}) EXPECT_EQ(got, 1.0f);
}

TEST(SoundFacadeStaticsTest, TheStoredValueAndTheClipPlayersStaticsStartFreshInEachPlay) {
  for (int play = 0; play < 2; ++play) {
    SCOPED_TRACE(play);
    // Made anew in each round: the first round leaves 42, false and -3 in the statics, and the
    // second passes only if a new world brings the starting values back.
    engine::testing::TestWorld world;
    EXPECT_EQ(SoundApi::StoredValue(), 0);
    EXPECT_TRUE(game::AudioClipPlayer::Enabled());
    EXPECT_EQ(game::AudioClipPlayer::Counter(), 0);
    SoundApi::SetStoredValue(42);
    game::AudioClipPlayer::SetEnabled(false);
    game::AudioClipPlayer::SetCounter(-3);
    EXPECT_EQ(SoundApi::StoredValue(), 42);
    EXPECT_FALSE(game::AudioClipPlayer::Enabled());
    EXPECT_EQ(game::AudioClipPlayer::Counter(), -3);
  }
}

TEST(SoundFacadeStaticsTest, EachSoundFlagIsOnByDefaultAndKeptUnderItsOwnKeyAsOneOrZero) {
  // Ties a getter and setter to the key they must share, so a flag stored under another's key is
  // caught.
  struct Flag {
    bool (*get)();
    void (*set)(bool);
    std::string_view key;
  };
  const Flag flags[] = {{&SoundApi::SoundFlag1, &SoundApi::SetSoundFlag1, SoundApi::SoundFlag1Key},
                        {&SoundApi::SoundFlag2, &SoundApi::SetSoundFlag2, SoundApi::SoundFlag2Key},
                        {&SoundApi::SoundFlag3, &SoundApi::SetSoundFlag3, SoundApi::SoundFlag3Key}};
  engine::testing::TestWorld world;
  for (const Flag& flag : flags) {
    SCOPED_TRACE(flag.key);
    EXPECT_TRUE(flag.get());  // also after the flags before it were turned off
    flag.set(false);
    EXPECT_FALSE(flag.get());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(flag.key, -1), 0);
    // Written past the facade, so the getter has to read the stored value and not a copy kept from
    // the last set.
    engine::PlayerPrefs::SetInt(flag.key, 7);  // any value but 0 reads as on
    EXPECT_TRUE(flag.get());
    flag.set(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(flag.key, -1), 1);
    flag.set(false);
  }
  // Each stayed off while the later ones changed.
  EXPECT_FALSE(SoundApi::SoundFlag1() || SoundApi::SoundFlag2() || SoundApi::SoundFlag3());
}

TEST(SoundFacadeStaticsTest, TheAsyncNoOpsAreCompleteAtOnceWithoutAManager) {
  engine::testing::TestWorld world;
  // The 2.5 is not waited for: the task has succeeded before any step.
  engine::Task<> idle = SoundApi::CompletedAsync(2.5f);
  EXPECT_EQ(idle.Status(), engine::TaskStatus::Succeeded);
  world.ClearLogs();
  // With no manager the call warns and still succeeds, so code that awaits it is not left hanging.
  engine::Task<> stop = SoundApi::StopBgmAsync(1.0f);
  EXPECT_EQ(stop.Status(), engine::TaskStatus::Succeeded);
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "no instance of game::SoundManager"));
}

TEST(AudioClipPlayerTest, InitialisingAddsANonLoopingSourceToItsObjectAndCompletesAtOnce) {
  engine::testing::TestWorld world;
  engine::GameObject* go = engine::GameObject::Create("Clips");
  auto* player = go->AddComponent<game::AudioClipPlayer>();
  EXPECT_EQ(game::AudioClipPlayer::Instance(), player);
  EXPECT_TRUE(player->Clips().empty());
  // Adding the component makes it the instance but creates no source; that waits for
  // InitializeAsync.
  EXPECT_EQ(player->Source(), nullptr);
  engine::Task<> init = player->InitializeAsync();
  EXPECT_EQ(init.Status(), engine::TaskStatus::Succeeded);
  ASSERT_NE(player->Source(), nullptr);
  EXPECT_EQ(player->Source()->GetGameObject(), go);
  EXPECT_FALSE(player->Source()->Loop());
}
