// The sound manager and the facade over it: slots, BGM, volumes, sheet loading and unloading.

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/CueKit.h"
#include "game/audio/SoundCueNames.h"
#include "game/audio/VolumeSteps.h"
#include "tests/game/audio/SoundFixture.h"

using engine::LogType;
using engine::audio::VoiceState;
using game::SlotList;
using game::SoundApi;
using game::SoundManager;

namespace {

// Checks the sound manager through the static facade, from a play request to the end of its voice.
// A play looks its cue up in the loaded sheets and stores the voice in a slot of the SE or
// secondary list, or as the current music; when the voice ends during a step, the slot or the
// music's name is cleared. These tests start with both small sheets loaded, whereas SoundLoadTest
// starts with none so that it can watch loads in progress. The singleton tests build their own
// world to control how many managers exist.
class SoundManagerTest : public soundtests::SoundFixture {
 protected:
  void SetUp() override { Load({"Fx", "Other"}); }
};

}  // namespace

TEST_F(SoundManagerTest, SixteenBusySlotsRefuseAPlayUnlessANewSlotIsAllowed) {
  // The looping cue never ends by itself, so the slots fill in order from 0 to 15 and stay busy.
  for (int i = 0; i < SoundManager::InitialSlotCount; ++i) ASSERT_EQ(SoundApi::PlaySoundCue("Loop"), i);
  const int voices = engine::CueKit::ActiveVoiceCount();
  // The refusal has to come before a voice is started, or a sound would play that no slot could
  // stop.
  EXPECT_EQ(SoundApi::PlaySoundCue("Loop", false), -1);
  EXPECT_EQ(engine::CueKit::ActiveVoiceCount(), voices);  // nothing played
  // The new slot goes after the sixteen at index 16, so indices already handed out keep their
  // meaning.
  EXPECT_EQ(SoundApi::PlaySoundCue("Loop", true), 16);
  EXPECT_EQ(manager->Slots(SlotList::Se).size(), 17u);
  EXPECT_EQ(SoundApi::PlaySecondaryCue("Loop"), 0);  // the secondary list is apart
}

TEST_F(SoundManagerTest, AnEndedVoiceFreesItsSlotForTheNextPlay) {
  EXPECT_EQ(SoundApi::PlaySoundCue("Short"), 0);
  EXPECT_EQ(SoundApi::PlaySoundCue("Long"), 1);
  EXPECT_TRUE(SoundApi::IsAnySoundCuePlaying());
  // Short lasts three frames and Long thirty, so slot 0 is free again while slot 1 is still busy.
  // The next play takes the lowest free slot, not slot 2.
  world.Step(3);
  EXPECT_FALSE(Slot(SlotList::Se, 0).IsValid());
  EXPECT_EQ(SoundApi::PlaySoundCue("Short"), 0);
}

TEST_F(SoundManagerTest, StoppingASlotStopsItsVoiceAndALaterEndNeverFreesTheReusedSlot) {
  ASSERT_EQ(SoundApi::PlaySoundCue("Long"), 0);
  // Copied because the slot is about to be cleared and reused; the copy still tells how the first
  // voice ended.
  const engine::VoiceHandle first = Slot(SlotList::Se, 0);
  SoundApi::StopSoundCue(0);
  EXPECT_FALSE(Slot(SlotList::Se, 0).IsValid());
  EXPECT_EQ(first.State(), VoiceState::Stopped);
  ASSERT_EQ(SoundApi::PlaySoundCue("Loop"), 0);
  const engine::VoiceHandle second = Slot(SlotList::Se, 0);
  // Long would have ended after 30 frames. An end handled by slot number alone would now clear
  // slot 0, which belongs to the second voice.
  world.Step(40);  // past the end the first voice would have had
  EXPECT_EQ(Slot(SlotList::Se, 0), second);
  EXPECT_EQ(second.State(), VoiceState::Playing);

  // A looping cue stopped and replayed, as the aim does, keeps one voice, not a pile of silent ones.
  for (int i = 0; i < 50; ++i) {
    SoundApi::StopSoundCue(0);
    ASSERT_EQ(SoundApi::PlaySoundCue("Loop"), 0);
  }
  // Each stop has to let go of its voice: if stopped voices stayed active, the count would be far
  // above 1 after fifty rounds.
  EXPECT_EQ(engine::CueKit::ActiveVoiceCount(), 1);
  for (int bad : {-1, 16, 1000}) SoundApi::StopSoundCue(bad);  // ignored
  SoundApi::StopAllSoundCues();
  EXPECT_FALSE(SoundApi::IsAnySoundCuePlaying());
}

TEST_F(SoundManagerTest, PauseAndResumeActOnSlotsAndPausedCountsAsPlaying) {
  ASSERT_EQ(SoundApi::PlaySoundCue("Short"), 0);
  ASSERT_EQ(SoundApi::PlaySecondaryCue("Jingle"), 0);
  SoundApi::PauseAllSoundCues();
  SoundApi::PauseSecondaryCue(0);
  // Twenty frames are more than either clip lasts, so both would be over if paused time counted.
  world.Step(20);
  EXPECT_EQ(Slot(SlotList::Se, 0).State(), VoiceState::Paused);
  EXPECT_TRUE(SoundApi::IsAnySoundCuePlaying());
  EXPECT_TRUE(SoundApi::IsAnySecondaryCuePlaying());
  // The SE cue was paused with all the others and is resumed by its slot; the secondary one goes
  // the other way round, so both forms are tried on each action.
  SoundApi::ResumeSoundCue(0);
  SoundApi::ResumeAllSecondaryCues();
  // Both clips were paused before their first step, so they still have their full 3 and 6 frames
  // to play.
  world.Step(6);
  EXPECT_FALSE(SoundApi::IsAnySoundCuePlaying());
  EXPECT_FALSE(SoundApi::IsAnySecondaryCuePlaying());
}

TEST_F(SoundManagerTest, PlayBgmOfTheCurrentMusicIsIgnoredUnlessForced) {
  SoundApi::PlayBgm("Bgm");
  EXPECT_EQ(SoundApi::CurrentBgmName(), "Bgm");
  const int voices = engine::CueKit::ActiveVoiceCount();
  SoundApi::PlayBgm("Bgm");
  EXPECT_EQ(engine::CueKit::ActiveVoiceCount(), voices);
  // Forcing starts a second voice without stopping the first. StopBgm stops the cue's player and
  // so ends both, which is why the count falls from voices + 1 to voices - 1.
  SoundApi::PlayBgm("Bgm", true);
  EXPECT_EQ(engine::CueKit::ActiveVoiceCount(), voices + 1);  // the first voice plays on until stopped
  SoundApi::StopBgm();
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");
  EXPECT_EQ(engine::CueKit::ActiveVoiceCount(), voices - 1);  // both voices of the cue's player
}

TEST_F(SoundManagerTest, ABgmPlayedByTrackIsNamedByItsTrack) {
  // Given a track, the manager keeps the track's name as the current music, and the next play is
  // compared with that name. A repeat of T2 is ignored, while T1 of the same cue starts.
  SoundApi::PlayBgm("Bgm", "T2", false);
  EXPECT_EQ(SoundApi::CurrentBgmName(), "T2");
  const int voices = engine::CueKit::ActiveVoiceCount();
  SoundApi::PlayBgm("Bgm", "T2", false);
  EXPECT_EQ(engine::CueKit::ActiveVoiceCount(), voices);
  SoundApi::PlayBgm("Bgm", "T1", false);  // another track of the same cue is other music
  EXPECT_EQ(SoundApi::CurrentBgmName(), "T1");
  SoundApi::StopBgm();
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");
}

TEST_F(SoundManagerTest, AnOlderBgmVoiceEndingAfterANewerStartedLeavesTheNewerCurrent) {
  SoundApi::PlayBgm("ShortBgm");
  SoundApi::PlayBgm("Bgm2");  // no StopBgm in between
  // ShortBgm ends after three frames, when Bgm2 is already current. Its end may clear the name
  // only if the ended voice is still the current one.
  world.Step(5);                // ShortBgm ends by itself
  EXPECT_EQ(SoundApi::CurrentBgmName(), "Bgm2");
  SoundApi::StopBgm();
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");
  SoundApi::PlayBgm("ShortBgm");
  world.Step(5);  // its own end clears it
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");
}

TEST_F(SoundManagerTest, StopBgmWithoutBgmWarnsOnceAndStopBgmAlsoStopsTheCuesOtherVoices) {
  world.ClearLogs();
  SoundApi::StopBgm();
  EXPECT_EQ(world.CountLogs(LogType::Warning), 1);
  // The SE play and the music use the same cue player, so stopping the music also frees slot 0,
  // although the sound was started as an effect.
  ASSERT_EQ(SoundApi::PlaySoundCue("Bgm"), 0);  // same cue player as the BGM
  SoundApi::PlayBgm("Bgm", "T2", false);
  // The one second is not waited for: the task is complete on return and the music has stopped.
  engine::Task<> stopped = SoundApi::StopBgmAsync(1.0f);
  EXPECT_TRUE(stopped.IsCompleted());
  EXPECT_FALSE(Slot(SlotList::Se, 0).IsValid());
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");
}

TEST_F(SoundManagerTest, PauseAndResumeBgm) {
  SoundApi::PauseBgm();  // no BGM: nothing
  SoundApi::PlayBgm("Bgm2");
  SoundApi::PauseBgm();
  // A paused voice still counts as active, so this number alone does not show that music can be
  // heard.
  EXPECT_EQ(engine::CueKit::ActiveVoiceCount(), 1);
  world.Step(2);
  SoundApi::ResumeBgm();
  world.Step(2);
  EXPECT_EQ(SoundApi::CurrentBgmName(), "Bgm2");
}

TEST_F(SoundManagerTest, VolumeLevelsBecomeDecibelsOnTheGroupsParameters) {
  // The level in decibels is 20 * log10(linear) after clamping to 0 and 1: 0.5 gives -6.0206 and
  // 0.001 gives -60. Zero has no logarithm and is set to -80; 2 is treated as 1, and -1 as 0.
  struct Case {
    float linear;
    float dB;
  };
  // Levels 100, 50, 10, 1, 0 through level / 100; then linear values past the ends.
  const Case cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.01f, -40.0f}, {0.0f, -80.0f},
                        {0.001f, -60.0f}, {2.0f, 0.0f}, {-1.0f, -80.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linear);
    SoundApi::SetVolume1(c.linear);
    SoundApi::SetVolume2(c.linear);
    SoundApi::SetVolume3(c.linear);
    for (const char* parameter : {"BgmVolume", "MovieVolume", "SeVolume", "VoiceVolume"}) {
      // A start value that no case expects, so a parameter that was not written to the variable
      // cannot pass by chance.
      float value = 123.0f;
      ASSERT_TRUE(mixer->GetFloat(parameter, value)) << parameter;
      EXPECT_NEAR(value, c.dB, 1e-4f) << parameter;
    }
  }
  EXPECT_TRUE(manager->SetVolume("SeVolume", 0.5f));
  // A name the mixer does not know is answered with false.
  EXPECT_FALSE(manager->SetVolume("NoSuchParameter", 0.5f));
}

// NaN survives clamping: it is refused, and every parameter keeps the level it had.
TEST_F(SoundManagerTest, ANaNVolumeNeverReachesTheMixer) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Puts each parameter at a known -6.0206 dB first, so any change made by a refused call would
  // show.
  SoundApi::SetVolume1(0.5f);
  SoundApi::SetVolume2(0.5f);
  SoundApi::SetVolume3(0.5f);
  const struct Case {
    const char* name;
    void (*set)(float);
  } cases[] = {{"volume 1", &SoundApi::SetVolume1}, {"volume 2", &SoundApi::SetVolume2}, {"volume 3", &SoundApi::SetVolume3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(nan);
    for (const char* parameter : {"BgmVolume", "MovieVolume", "SeVolume", "VoiceVolume"}) {
      float value = 123.0f;
      ASSERT_TRUE(mixer->GetFloat(parameter, value)) << parameter;
      EXPECT_NEAR(value, -6.0206f, 1e-4f) << parameter;
    }
  }
  // The setters with a result report the refusal as false; the plain ones tried above return
  // nothing, so there it shows only in the log.
  EXPECT_FALSE(manager->SetVolume("SeVolume", nan));
  EXPECT_FALSE(SoundApi::TrySetVolume1(nan));
  EXPECT_TRUE(world.HasLog(LogType::Warning, "NaN"));
}

TEST_F(SoundManagerTest, SecondaryEndCallbacksRunOnANaturalEndOnly) {
  int calls = 0;
  // Both indices lie just outside the slots, -1 below and 16 above, and are refused with false.
  EXPECT_FALSE(SoundApi::OnSecondaryCueEnd(-1, [&] { ++calls; }));
  EXPECT_FALSE(SoundApi::OnSecondaryCueEnd(SoundManager::InitialSlotCount, [&] { ++calls; }));
  // An index in range answers true even when the slot is empty, so true does not promise that the
  // callback will run.
  EXPECT_TRUE(SoundApi::OnSecondaryCueEnd(3, [&] { ++calls; }));  // empty slot: nothing registered

  const int played = SoundApi::PlaySecondaryCue("Jingle");
  ASSERT_EQ(played, 0);
  EXPECT_TRUE(SoundApi::OnSecondaryCueEnd(played, [&] { ++calls; }));
  // Jingle lasts six frames: after five the callback must not have run, and the sixth brings it.
  world.Step(5);
  EXPECT_EQ(calls, 0);
  world.Step(1);
  EXPECT_EQ(calls, 1);

  const int stopped = SoundApi::PlaySecondaryCue("Jingle");
  EXPECT_TRUE(SoundApi::OnSecondaryCueEnd(stopped, [&] { ++calls; }));
  // A stop drops the callback without calling it. The ten steps that follow go past the clip's six
  // frames, so a late call would be counted.
  SoundApi::StopSecondaryCue(stopped);
  world.Step(10);
  EXPECT_EQ(calls, 1);
}

TEST_F(SoundManagerTest, LookupsThatFindNothingAnswerMinusOneOrNothing) {
  EXPECT_EQ(SoundApi::PlaySoundCue("NoSuchCue"), -1);
  EXPECT_EQ(SoundApi::PlaySecondaryCue("NoSuchCue"), -1);
  EXPECT_EQ(SoundApi::PlaySoundCue("NoSuchCue", "T1", false, false), -1);  // sheet found by track lacks the cue
  // The reverse case: the cue exists, but no loaded sheet has a track of this name.
  EXPECT_EQ(SoundApi::PlaySoundCue("Bgm", "NoSuchTrack", false, false), -1);
  world.ClearLogs();
  SoundApi::PlayBgm("NoSuchCue", "T1", false);
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");
  SoundApi::PlayBgm("NoSuchCue");
  EXPECT_TRUE(world.HasLog(LogType::Warning, "NoSuchCue"));
  EXPECT_TRUE(SoundApi::HasCue("Jingle"));
  EXPECT_FALSE(SoundApi::HasCue("NoSuchCue"));
}

TEST_F(SoundManagerTest, UnloadingASheetWithPlayersDropsItAndWithoutPlayersLeavesItUnplayable) {
  ASSERT_EQ(SoundApi::PlaySoundCue("Loop"), 0);
  // The playing cue gave the sheet a player, so unloading makes the kit report the end of its use,
  // and that report removes the entry at once, without a step.
  SoundApi::UnloadCueSheet("Fx");
  EXPECT_EQ(manager->FindCueSheetEntry("Fx"), nullptr);  // the kit reported it no longer used
  EXPECT_FALSE(Slot(SlotList::Se, 0).IsValid());
  EXPECT_EQ(SoundApi::PlaySoundCue("Loop"), -1);

  // With no player made there is nothing for the kit to report, so the entry and its asset stay.
  // Its player list is gone, though, and every later play from this sheet fails.
  SoundApi::UnloadCueSheet("Other");  // none of its cues was played
  SoundManager::CueSheetEntry* other = manager->FindCueSheetEntry("Other");
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->Asset);
  EXPECT_FALSE(other->Players.has_value());
  EXPECT_EQ(SoundApi::PlaySoundCue("Bgm2"), -1);
  SoundApi::PlayBgm("Bgm2");
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");

  world.ClearLogs();
  SoundApi::UnloadCueSheet("NeverLoaded");
  EXPECT_TRUE(world.HasLog(LogType::Error, "NeverLoaded"));
}

TEST_F(SoundManagerTest, ASheetHoldsOneAssetReferenceUntilTheKitNoLongerUsesIt) {
  // Asks for the count under the same key, kind and type as the manager's load; the asset is held
  // under all three.
  const auto references = [] {
    return engine::AssetDatabase::ReferenceCount("audio/cuesheets/Fx", engine::AssetDatabase::Kind::Registered,
                                                 typeid(engine::CueSheetAsset));
  };
  EXPECT_EQ(references(), 1);
  ASSERT_EQ(SoundApi::PlaySoundCue("Short"), 0);
  SoundApi::UnloadCueSheet("Fx");
  EXPECT_EQ(references(), 0);
  // This loads only because unloading removed the old entry. A name that still has an entry is
  // taken as loaded, and nothing would be read.
  Load({"Fx"});  // read again, a new entry
  EXPECT_EQ(references(), 1);
  EXPECT_EQ(SoundApi::PlaySoundCue("Short"), 0);
  // The manager's end lets go of every sheet, played or not.
  engine::Object::Destroy(manager->GetGameObject());
  // The sheet Other was never played, so the kit has no use of it to report; the manager has to
  // release that reference itself when it ends.
  world.Step(1);
  EXPECT_EQ(references(), 0);
  EXPECT_EQ(engine::AssetDatabase::ReferenceCount("audio/cuesheets/Other", engine::AssetDatabase::Kind::Registered,
                                                  typeid(engine::CueSheetAsset)),
            0);
}

// Paused or playing, the music fades out over its fade time and then no voice is left.
TEST_F(SoundManagerTest, UnloadingTheBgmsSheetFadesTheMusicOutAndThenForgetsIt) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    if (paused) {
      // The first round removed the sheet's entry, so it is loaded again. A failed assertion
      // inside Load leaves only Load, and the wrapper makes it end this test too.
      ASSERT_NO_FATAL_FAILURE(Load({"Fx"}));
    }
    SoundApi::PlayBgm("Bgm");  // 0.05 s fade-out: three frames
    if (paused) SoundApi::PauseBgm();
    SoundApi::UnloadCueSheet("Fx");
    // The entry goes at once while its music is still fading, so the current music must not depend
    // on the entry.
    EXPECT_EQ(manager->FindCueSheetEntry("Fx"), nullptr);
    EXPECT_EQ(SoundApi::CurrentBgmName(), "Bgm");  // still fading
    // 0.05 s at 60 frames a second is three frames; the fourth step leaves room for the end to be
    // handled.
    world.Step(4);
    EXPECT_EQ(SoundApi::CurrentBgmName(), "");
    EXPECT_EQ(engine::CueKit::ActiveVoiceCount(), 0);
  }
}

// Loads nothing in advance, so a test can look at the manager between the start of a load and its
// end.
class SoundLoadTest : public soundtests::SoundFixture {};

TEST_F(SoundLoadTest, LoadingANameTwiceMakesOneEntryAndTheSecondCompletesAtOnce) {
  engine::Task<> first = SoundApi::LoadCueSheetAsync("Fx");
  // The first call registers the entry before its asset arrives, and the second finds it and
  // returns a finished task. That task therefore does not mean the cues can be played yet.
  engine::Task<> second = SoundApi::LoadCueSheetAsync("Fx");
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(SoundApi::CueSheets().size(), 1u);
  EXPECT_EQ(SoundApi::PlaySoundCue("Short"), -1);  // the asset has not arrived yet
  ASSERT_TRUE(world.StepUntil([&] { return first.IsCompleted(); }, 5));
  EXPECT_EQ(SoundApi::PlaySoundCue("Short"), 0);
}

TEST_F(SoundLoadTest, AMissingKeyIsLoggedLeavesNoEntryAndLoadsAgainWhenAskedAgain) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    engine::Task<> task = SoundApi::LoadCueSheetAsync("Missing");
    // The entry exists while the load runs and is removed when it fails; if it stayed, the second
    // attempt would be taken for a repeat and read nothing.
    EXPECT_EQ(SoundApi::CueSheets().size(), 1u);  // registered while loading
    ASSERT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 5));
    // The log is not cleared between rounds, so a count of 2 in the second shows that the load was
    // really tried again.
    EXPECT_EQ(world.CountLogs(LogType::Exception), attempt);
    EXPECT_TRUE(SoundApi::CueSheets().empty());
  }
}

TEST_F(SoundLoadTest, InitializeCompletesWhenEveryLoadHasFinishedWhateverTheOutcome) {
  // An empty list leaves nothing to wait for, so the task is complete without a step.
  EXPECT_TRUE(SoundApi::InitializeAsync({}).IsCompleted());
  // The missing sheet stands in the middle to show that its failure does not stop the one after
  // it. The two entries left keep the order of the request.
  engine::Task<> task = SoundApi::InitializeAsync({"Fx", "Missing", "Other"});
  EXPECT_FALSE(task.IsCompleted());
  ASSERT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 5));
  ASSERT_EQ(SoundApi::CueSheets().size(), 2u);
  EXPECT_EQ(SoundApi::CueSheets()[0]->Name, "Fx");
  EXPECT_EQ(SoundApi::CueSheets()[1]->Name, "Other");
}

TEST_F(SoundLoadTest, ALoadOutlivingItsManagerStillEndsNormally) {
  engine::Task<> task = SoundApi::LoadCueSheetAsync("Fx");
  // The manager goes while the load is still pending, so the load has to finish without it and
  // give back its asset reference, or the count below would not be 0.
  engine::Object::Destroy(manager->GetGameObject());
  ASSERT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 5));
  EXPECT_EQ(task.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(world.CountLogs(LogType::Exception), 0);
  EXPECT_EQ(engine::AssetDatabase::ReferenceCount("audio/cuesheets/Fx", engine::AssetDatabase::Kind::Registered,
                                                  typeid(engine::CueSheetAsset)),
            0);
}

TEST_F(SoundLoadTest, AnUnsafeKeyIsRefusedLikeAMissingOne) {
  // The sheet's name replaces {0}, giving the key \"../Fx\", which points out of the content
  // folder. The refusal is logged as an exception, yet the task completes and the entry is removed
  // as for a missing sheet.
  manager->SetAddressFormat("../{0}");
  engine::Task<> task = SoundApi::LoadCueSheetAsync("Fx");
  ASSERT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 5));
  EXPECT_TRUE(world.HasLog(LogType::Exception, "Invalid asset key"));
  EXPECT_TRUE(SoundApi::CueSheets().empty());
}

TEST(SoundManagerSingletonTest, WithoutAManagerTheFacadeLogsAndAnswersNothing) {
  engine::testing::TestWorld world;
  EXPECT_EQ(SoundApi::PlaySoundCue("Short"), -1);
  EXPECT_EQ(SoundApi::PlaySecondaryCue("Short"), -1);
  EXPECT_FALSE(SoundApi::OnSecondaryCueEnd(0, [] {}));
  EXPECT_FALSE(SoundApi::IsAnySoundCuePlaying());
  EXPECT_FALSE(SoundApi::HasCue("Short"));
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");
  EXPECT_TRUE(SoundApi::CueSheets().empty());
  SoundApi::StopBgm();
  SoundApi::SetVolume1(0.5f);
  // Waiting for sheets without a manager must not block the caller, so the task is already
  // complete.
  EXPECT_TRUE(SoundApi::InitializeAsync({"Fx"}).IsCompleted());
  EXPECT_TRUE(world.HasLog(LogType::Warning, "no instance of game::SoundManager"));
}

TEST(SoundManagerSingletonTest, ASecondManagerDestroysItselfAndOnlyTheFirstInitialises) {
  engine::testing::TestWorld world;
  SoundManager* first = engine::GameObject::Create("A")->AddComponent<SoundManager>();
  engine::GameObject* other = engine::GameObject::Create("B");
  // The component removes itself, so this pointer may dangle after the step. Its absence is
  // therefore asked of the object, which stays.
  SoundManager* second = other->AddComponent<SoundManager>();
  world.Step(1);
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_TRUE(first->IsReady());
  EXPECT_EQ(other->GetComponent<SoundManager>(), nullptr);
  (void)second;
  engine::Object::Destroy(first->GetGameObject());
  world.Step(1);
  // Cleared so that the single warning counted below is the one from asking for the missing
  // instance.
  world.ClearLogs();
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  EXPECT_EQ(world.CountLogs(LogType::Warning), 1);
}

TEST(VolumeStepsTest, ElevenAscendingLevelsWithinZeroToHundredHoldingTheDefault) {
  EXPECT_EQ(game::VolumeSteps::Levels.size(), 11u);
  // Comparing neighbours strictly also rules out duplicates, so each level has just one index.
  for (size_t i = 1; i < game::VolumeSteps::Levels.size(); ++i) {
    EXPECT_LT(game::VolumeSteps::Levels[i - 1], game::VolumeSteps::Levels[i]);
  }
  EXPECT_EQ(game::VolumeSteps::Levels.front(), 0);
  EXPECT_EQ(game::VolumeSteps::Levels.back(), 100);
  EXPECT_EQ(game::VolumeSteps::IndexOf(50), 5);
  EXPECT_EQ(game::VolumeSteps::IndexOf(0), 0);
  // A value between two levels is not rounded to a neighbour; callers must be ready for -1.
  EXPECT_EQ(game::VolumeSteps::IndexOf(55), -1);
  EXPECT_EQ(game::VolumeSteps::IndexOf(-10), -1);
}
