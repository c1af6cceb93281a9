// The cue kit: sheets, players, voice handles and when their callbacks run.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CueKit.h"
#include "engine/audio/CuePlayer.h"
#include "engine/audio/CueSheetAsset.h"
#include "engine/core/Exceptions.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::audio::VoiceState;

namespace {

// Clips by key: "f<N>" is N frames of 1/60 s (800 output frames each) of a constant level.
Ref<AudioClip> ClipByFrames(std::string_view key) {
  // Null stands for an unknown clip. The sheet parser turns it into an error naming the key, which
  // the "missing" case below relies on.
  if (key.size() < 2 || key[0] != 'f') return nullptr;
  const int frames = std::stoi(std::string(key.substr(1)));
  // 800 stereo frames are 1600 floats, so "f3" gives 4800 floats and plays for three steps.
  return AudioClip::FromFrames(std::string(key), std::vector<float>(static_cast<size_t>(frames) * 1600, 0.25f));
}

// The tests depend on the order and lengths here: Short is index 0, Two is 1 and Loop is 2. The
// second Short is a deliberate duplicate that lookup by name must not reach, and Two has neither a
// category nor a play type, so it shows the defaults.
constexpr const char* SheetJson = R"({"name": "kit", "cues": [
  {"name": "Short", "category": "SE", "tracks": [{"name": "s", "clip": "f3"}]},
  {"name": "Two", "tracks": [{"name": "a", "clip": "f2"}, {"name": "b", "clip": "f4"}]},
  {"name": "Loop", "tracks": [{"name": "l", "clip": "f1", "loop": true, "fadeOut": 0.05}]},
  {"name": "Short", "tracks": [{"name": "dup", "clip": "f9"}]}
]})";

class CueKitTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  // Declared after world, so it is built once the engine is running and released before the engine
  // goes down.
  Ref<CueSheetAsset> sheet = CueSheetAsset::FromJson(SheetJson, ClipByFrames);
};

}  // namespace

TEST(CueSheetAssetTest, ParsesCuesInOrderAndRefusesBrokenSheetsWithTheirPlace) {
  Ref<CueSheetAsset> sheet = CueSheetAsset::FromJson(SheetJson, ClipByFrames);
  EXPECT_EQ(sheet->Sheet().name, "kit");
  EXPECT_EQ(sheet->Sheet().IndexOfCue("Short"), 0);  // the first of a duplicated name
  EXPECT_EQ(sheet->Sheet().IndexOfCue("Loop"), 2);
  EXPECT_EQ(sheet->Sheet().IndexOfCue("None"), -1);
  EXPECT_TRUE(sheet->Sheet().cues[2].tracks[0].loop);
  EXPECT_FLOAT_EQ(sheet->Sheet().cues[2].tracks[0].fadeOutTime, 0.05f);

  struct Case {
    const char* json;
    // Text that the error message has to contain, so that whoever edits the sheet can find the
    // faulty place.
    const char* mentions;
  };
  const Case cases[] = {
      {"[", "malformed"},
      {R"({"cues": []})", "CueSheet"},
      {R"({"name": "x", "cues": [{"name": "c", "tracks": [{"name": "t", "clip": "missing"}]}]})", "clip 'missing'"},
      {R"({"name": "x", "cues": [{"name": "c", "playType": "shuffle", "tracks": []}]})", "shuffle"},
      {R"({"name": "x", "cues": [{"name": "c", "tracks": [{"clip": "f1"}]}]})", "cue 'c'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      CueSheetAsset::FromJson(c.json, ClipByFrames);
      // Reached only when a broken sheet was parsed without an exception.
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST_F(CueKitTest, ANaturalEndRunsEndThenStopCallbacksInTheKitUpdate) {
  CuePlayer player(sheet, "Short");
  const VoiceHandle voice = player.Play();
  ASSERT_TRUE(voice.IsValid());
  std::vector<std::string> calls;
  // Registered in the opposite order to the one expected, which shows that end callbacks come
  // first by kind and not by registration.
  voice.AddStopCallback([&] { calls.push_back("stop"); });
  voice.AddEndCallback([&] { calls.push_back("end"); });
  world.Step(2);
  EXPECT_TRUE(calls.empty());
  // The third step plays the last of the three frames, and the callbacks run within that same
  // step.
  world.Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"end", "stop"}));
  EXPECT_EQ(voice.State(), VoiceState::Stopped);
  world.Step(5);
  EXPECT_EQ(calls.size(), 2u);  // once only
}

TEST_F(CueKitTest, StopWithoutFadeRunsStopCallbacksAtOnceAndNeverTheEndCallback) {
  CuePlayer player(sheet, "Loop");
  const VoiceHandle voice = player.Play();
  int stops = 0, ends = 0;
  voice.AddStopCallback([&] { ++stops; });
  voice.AddEndCallback([&] { ++ends; });
  voice.Stop(false);
  // Checked before any step: a stop without fade calls back from inside Stop, so a caller must be
  // ready for its callback to run during the call.
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(voice.State(), VoiceState::Stopped);
  // Later steps must neither repeat the stop callback nor take the stop for a natural end.
  world.Step(3);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(ends, 0);
  voice.AddStopCallback([&] { ++stops; });  // on a stopped voice: never runs
  world.Step(1);
  EXPECT_EQ(stops, 1);
}

TEST_F(CueKitTest, AFadingStopEndsWhenItsFadeOutHasPlayed) {
  CuePlayer player(sheet, "Loop");  // fade-out 0.05 s: 3 frames of 1/60 s
  const VoiceHandle voice = player.Play();
  int stops = 0;
  voice.AddStopCallback([&] { ++stops; });
  world.Step(10);
  EXPECT_EQ(voice.State(), VoiceState::Playing);  // loops never end by themselves
  // Stops through the player and not the handle, which reaches the voices that this player
  // started.
  player.Stop(true);
  EXPECT_EQ(stops, 0);
  world.Step(2);
  EXPECT_EQ(stops, 0);
  // A fading voice still counts as playing. Its stop callback waits until the fade is over.
  EXPECT_EQ(voice.State(), VoiceState::Playing);
  // Four steps in all cover the three-frame fade with one to spare.
  world.Step(2);
  EXPECT_EQ(stops, 1);
}

// A paused voice stays silent, but a fading stop ends it after the same fade as a playing one.
TEST_F(CueKitTest, AFadingStopOfAPausedVoiceStillEnds) {
  // The pause comes either before the stop or one step into the fade. In both cases the fade has
  // to keep its normal length, or a paused voice would never be released.
  const struct Case {
    const char* name;
    bool pauseBeforeStop, pauseDuringFade;
  } cases[] = {{"paused, then stopped", true, false}, {"stopped, then paused", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CuePlayer player(sheet, "Loop");  // fade-out 0.05 s: 3 frames of 1/60 s
    const VoiceHandle voice = player.Play();
    int stops = 0;
    voice.AddStopCallback([&] { ++stops; });
    world.Step(2);
    if (c.pauseBeforeStop) voice.Pause();
    player.Stop(true);
    world.Step(1);
    if (c.pauseDuringFade) voice.Pause();
    world.Step(1);
    EXPECT_EQ(stops, 0);
    // Two of the three fade frames have passed. The pause shows in the state although the voice is
    // on its way out.
    EXPECT_EQ(voice.State(), VoiceState::Paused);
    world.Step(2);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(voice.State(), VoiceState::Stopped);
    // Also makes sure that the first case leaves no voice behind for the second.
    EXPECT_EQ(CueKit::ActiveVoiceCount(), 0);
  }
}

TEST_F(CueKitTest, ANaNVolumeLeavesTheVoicesVolumeAsItWas) {
  CuePlayer player(sheet, "Two");  // no category: unity gain, level 0.25
  const VoiceHandle voice = player.Play("a");
  voice.SetVolume(0.5f);
  voice.SetVolume(std::numeric_limits<float>::quiet_NaN());
  std::vector<float> out(2 * 4, 0.0f);
  // Renders by hand to read the mix: 0.25 level * 0.5 volume = 0.125. Had the NaN been stored, the
  // sample would be NaN and equal to nothing.
  audio::AudioSystem::Get().Voices().Render(out.data(), 4);
  EXPECT_FLOAT_EQ(out[0], 0.125f);
}

TEST_F(CueKitTest, ForceLoopAndTrackChoice) {
  CuePlayer shortPlayer(sheet, "Short");
  // The argument forces looping on a track that is not marked as a loop. Its three frames would
  // otherwise be over before the last check, after four steps.
  const VoiceHandle looped = shortPlayer.Play(true);
  CuePlayer two(sheet, "Two");
  const VoiceHandle first = two.Play();   // sequential: track a (2 frames)
  const VoiceHandle second = two.Play();  // then b (4 frames)
  const VoiceHandle named = two.Play("b");
  // An unknown track name gives an invalid handle instead of an exception.
  EXPECT_FALSE(two.Play("nope").IsValid());
  world.Step(2);
  EXPECT_EQ(first.State(), VoiceState::Stopped);
  EXPECT_EQ(second.State(), VoiceState::Playing);
  world.Step(2);
  EXPECT_EQ(second.State(), VoiceState::Stopped);
  EXPECT_EQ(named.State(), VoiceState::Stopped);
  EXPECT_EQ(looped.State(), VoiceState::Playing);
}

TEST_F(CueKitTest, PauseResumeAndVolumeActOnTheVoice) {
  CuePlayer player(sheet, "Short");
  const VoiceHandle voice = player.Play();
  voice.Pause();
  // Ten steps are more than the clip's three frames, so it could not still be there if a pause let
  // it advance.
  world.Step(10);
  EXPECT_EQ(voice.State(), VoiceState::Paused);
  voice.Resume();
  // Volume zero only silences the voice. It must still take its full three steps to end.
  voice.SetVolume(0.0f);
  world.Step(2);
  EXPECT_EQ(voice.State(), VoiceState::Playing);
  world.Step(1);
  EXPECT_EQ(voice.State(), VoiceState::Stopped);
}

TEST_F(CueKitTest, DisposingTheLastPlayerOfASheetReportsItOnceBeforeDisposeReturns) {
  std::vector<std::string> released;
  // Passes no settings, only the callback that hears when a sheet has lost its last player.
  CueKit::Setup(nullptr, [&](CueSheetAsset& s) { released.push_back(s.Sheet().name); });
  auto a = std::make_unique<CuePlayer>(sheet, "Short");
  // This player picks its cue by index: 2 is Loop, which would sound on forever if disposing did
  // not stop it.
  auto b = std::make_unique<CuePlayer>(sheet, 2);
  const VoiceHandle voice = b->Play();
  EXPECT_EQ(CueKit::PlayerCount(*sheet), 2);
  a->Dispose();
  // One player still uses the sheet, so nothing is reported yet, although the two play different
  // cues.
  EXPECT_TRUE(released.empty());
  b->Dispose();
  // Checked without a step in between, because the owner may want to release the sheet as soon as
  // Dispose returns.
  EXPECT_EQ(released, std::vector<std::string>{"kit"});
  EXPECT_FALSE(b->Play().IsValid());
  b.reset();  // the destructor disposes again: nothing more
  EXPECT_EQ(released.size(), 1u);
  world.Step(5);
  EXPECT_EQ(voice.State(), VoiceState::Stopped);  // disposing faded the looping voice out
}

TEST_F(CueKitTest, AnInvalidCueIsLoggedAndPlaysNothing) {
  CuePlayer player(sheet, "Missing");
  EXPECT_TRUE(world.HasLog(LogType::Error, "no such cue"));
  // The bad name shows up as an error log when the player is built. Playing it afterwards is
  // harmless and gives an invalid handle.
  EXPECT_FALSE(player.Play().IsValid());
  EXPECT_EQ(player.CueIndex(), -1);
}

TEST_F(CueKitTest, CategoriesRouteVoicesToMixerGroups) {
  Ref<AudioMixer> mixer = AudioMixer::FromJson(
      R"({"groups": [{"name": "Master"}, {"name": "SE", "parent": "Master"}], "exposed": [{"name": "SeVolume", "group": "SE"}]})");
  Ref<CueKitSettings> settings = CueKitSettings::FromJson(R"({"categories": [{"name": "SE", "group": "SE"}]})", mixer);
  CueKit::Setup(settings, nullptr);
  EXPECT_EQ(CueKit::Settings(), settings.Get());
  // If this call did replace the callback, it would fail the test when the two players are
  // destroyed at the end and the sheet is reported.
  CueKit::Setup(settings, [](CueSheetAsset&) { FAIL() << "same settings: Setup does nothing"; });
  ASSERT_TRUE(mixer->SetFloat("SeVolume", -80.0f));
  CuePlayer routed(sheet, "Short");  // category SE
  CuePlayer unrouted(sheet, "Two");  // no category: unity gain
  routed.Play();
  unrouted.Play("a");
  std::vector<float> out(2 * 4, 0.0f);
  audio::AudioSystem::Get().Voices().Render(out.data(), 4);
  // The routed voice must add exactly nothing: at -80 dB taken literally it would still add 0.25 *
  // 0.0001 = 0.000025, enough to break this comparison.
  EXPECT_FLOAT_EQ(out[0], 0.25f);  // only the unrouted voice is heard
  EXPECT_THROW(CueKitSettings::FromJson(R"({"categories": [{"name": "X", "group": "Nope"}]})", mixer), ArgumentException);
}
