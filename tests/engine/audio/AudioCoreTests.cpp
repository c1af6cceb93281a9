// Clips, the mixer, and the voice logic on the null device (frame-clock timing).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceEngine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "tests/fixtures/audio/TestWav.h"

using namespace engine;
using engine::audio::OutputSampleRate;
using engine::audio::VoiceEngine;
using engine::audio::VoiceEvent;
using engine::audio::VoiceStart;
using engine::audio::VoiceState;

namespace {

// Tests clip decoding, mixer gains and voice playback with constant signals, so that an expected
// output sample is a plain product of gains. This helper builds the interleaved stereo buffer, two
// floats per frame, that a voice start takes. The VoiceEngine tests call Render or Stop themselves
// and read samples, states and events directly. The device tests instead step a test world, whose
// null device moves the voices on by one frame's worth of output per step. Voice ids returned by
// Start link the calls, and an id outlives its voice.
std::shared_ptr<const std::vector<float>> Constant(int frames, float value) {
  return std::make_shared<const std::vector<float>>(static_cast<size_t>(frames) * 2, value);
}

}  // namespace

TEST(AudioClipTest, DecodesMonoAndStereoToStereoAtTheOutputRate) {
  struct Case {
    int rate, channels, frames;
    // Source length scaled to the output rate of 48000: 2400 frames at 24000 Hz become 2400 *
    // 48000 / 24000 = 4800.
    int expectedFrames;
  };
  const Case cases[] = {
      {48000, 1, 4800, 4800},   // mono, no resampling
      {48000, 2, 480, 480},     // stereo
      {44100, 1, 44100, 48000},  // one second resampled
      {24000, 2, 2400, 4800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " ch");
    Ref<AudioClip> clip = AudioClip::FromWavBytes("c", testfixtures::ConstantWav(c.rate, c.channels, c.frames, 0.5f));
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), OutputSampleRate);
    // The length may be off by two frames, which leaves room for rounding in the resampler.
    EXPECT_NEAR(clip->SampleFrames(), c.expectedFrames, 2);
    // Index 4800 of a 4800-frame clip is the left sample of frame 2400, well away from the ends,
    // where resampling could bend the level.
    EXPECT_NEAR((*clip->Frames())[clip->SampleFrames()], 0.5f, 0.01f);  // a middle sample, left channel
  }
}

TEST(AudioClipTest, RefusesWhatIsNotAMonoOrStereoWav) {
  EXPECT_THROW(AudioClip::FromWavBytes("six", testfixtures::ConstantWav(48000, 6, 10, 0.1f)), ArgumentException);
  const std::vector<uint8_t> junk = {'n', 'o', 'p', 'e'};
  EXPECT_THROW(AudioClip::FromWavBytes("junk", junk), ArgumentException);
  // A file that cannot be read is an IOException, while bytes that cannot be used are an
  // ArgumentException.
  EXPECT_THROW(AudioClip::LoadWav("/nonexistent/clip.wav"), IOException);
}

TEST(AudioMixerTest, SetFloatAnswersWhetherTheParameterExistsAndGainsMultiplyDownTheTree) {
  Ref<AudioMixer> mixer = AudioMixer::FromJson(R"({"groups": [{"name": "Master"}, {"name": "SE", "parent": "Master"}],
      "exposed": [{"name": "MasterVolume", "group": "Master"}, {"name": "SeVolume", "group": "SE"}]})");
  EXPECT_FALSE(mixer->SetFloat("Nope", -6.0f));
  EXPECT_TRUE(mixer->SetFloat("MasterVolume", -20.0f));
  EXPECT_TRUE(mixer->SetFloat("SeVolume", -6.0206f));
  float db = 0;
  EXPECT_TRUE(mixer->GetFloat("SeVolume", db));
  EXPECT_FLOAT_EQ(db, -6.0206f);
  // A gain is 10^(dB/20): -20 dB gives 0.1 and -6.0206 dB gives 0.5, so SE under Master ends at
  // 0.05.
  EXPECT_NEAR(mixer->EffectiveGain(mixer->FindGroup("SE")), 0.1f * 0.5f, 1e-5f);
  EXPECT_TRUE(mixer->SetFloat("MasterVolume", AudioMixer::SilentDb));
  // Compared exactly: SilentDb on the parent must give a true zero for the child, not a very small
  // gain.
  EXPECT_EQ(mixer->EffectiveGain(mixer->FindGroup("SE")), 0.0f);
}

TEST(AudioMixerTest, MalformedDefinitionsAreRefusedWithTheReason) {
  const char* bad[] = {
      "{",                                                                         // not JSON
      R"({"groups": [{"name": "A"}, {"name": "A"}]})",                             // duplicate group
      R"({"groups": [{"name": "A", "parent": "Z"}]})",                             // unknown parent
      R"({"groups": [{"name": "A"}], "exposed": [{"name": "p", "group": "B"}]})",  // unknown group
      R"({"nogroups": []})",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    EXPECT_THROW(AudioMixer::FromJson(json), ArgumentException);
  }
}

TEST(VoiceEngineTest, RenderMixesVoicesWithVolumePitchGroupGainAndFade) {
  VoiceEngine voices;
  auto gain = std::make_shared<std::atomic<float>>(0.5f);
  // The arguments are samples, volume, pitch, loop and group gain. A null group gain, as in the
  // fading voice below, counts as 1.
  VoiceStart a{Constant(100, 0.5f), 0.5f, 1.0f, false, gain};
  voices.Start(a);
  // Twenty floats hold ten stereo frames, so index 19 is the right sample of the last frame.
  std::vector<float> out(20, 0.0f);
  voices.Render(out.data(), 10);
  EXPECT_FLOAT_EQ(out[0], 0.125f);  // 0.5 sample * 0.5 volume * 0.5 group
  EXPECT_FLOAT_EQ(out[19], 0.125f);

  VoiceEngine fading;
  // Looping keeps the voice from running out by itself, so the stop is the only thing that can end
  // it.
  const auto id = fading.Start(VoiceStart{Constant(48000, 1.0f), 1.0f, 1.0f, true, nullptr});
  fading.Render(nullptr, 10);
  EXPECT_TRUE(fading.Stop(id, 4.0f / OutputSampleRate));  // a 4-frame fade
  std::vector<float> faded(2 * 8, 0.0f);
  fading.Render(faded.data(), 8);
  // Left samples sit at even indices, so 0, 2, 6 and 8 are frames 0, 1, 3 and 4. The 4-frame fade
  // steps down by a quarter per frame: 1, 0.75, 0.5, 0.25, then 0.
  EXPECT_FLOAT_EQ(faded[0], 1.0f);
  EXPECT_FLOAT_EQ(faded[2], 0.75f);
  EXPECT_FLOAT_EQ(faded[6], 0.25f);
  EXPECT_FLOAT_EQ(faded[8], 0.0f);
  std::vector<VoiceEvent> events;
  fading.TakeEvents(events);
  ASSERT_EQ(events.size(), 1u);
  // The natural flag tells a voice that ran out from one that was stopped, even when the stop
  // faded.
  EXPECT_FALSE(events[0].natural);
  EXPECT_EQ(fading.State(id), VoiceState::Stopped);
}

TEST(VoiceEngineTest, IdsOfEndedVoicesStayStaleWhenTheirSlotIsReused) {
  VoiceEngine voices;
  const auto first = voices.Start(VoiceStart{Constant(10, 1.0f)});
  EXPECT_TRUE(voices.Stop(first, 0.0f));
  const auto second = voices.Start(VoiceStart{Constant(10, 1.0f)});
  // An id must not be given out again with its slot, or a caller still holding the old one would
  // control a stranger's voice.
  EXPECT_NE(first, second);
  EXPECT_EQ(voices.State(first), VoiceState::Stopped);
  EXPECT_EQ(voices.State(second), VoiceState::Playing);
  voices.SetPaused(first, true);  // ignored
  EXPECT_EQ(voices.State(second), VoiceState::Playing);
  // False means that there was no live voice to stop. The second voice must not be touched by it.
  EXPECT_FALSE(voices.Stop(first, 0.0f));
  std::vector<VoiceEvent> events;
  voices.TakeEvents(events);
  EXPECT_TRUE(events.empty());  // a stop without fade reports nothing
}

// Runs voices on the null device, where time passes only in world.Step, so a voice's end can be
// checked to the exact frame without sound hardware. Each test gets a new world and with it a new
// voice engine.
class NullDeviceTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;  // 1/60 s frames: 800 output frames each
  VoiceEngine& Voices() { return audio::AudioSystem::Get().Voices(); }
};

TEST_F(NullDeviceTest, ANonLoopingVoiceEndsInTheFrameThatPlaysItsLastSample) {
  auto& voices = Voices();
  const auto id = voices.Start(VoiceStart{Constant(2400, 0.1f)});  // exactly three frames long
  world.Step(2);
  EXPECT_EQ(voices.State(id), VoiceState::Playing);
  world.Step(1);
  EXPECT_EQ(voices.State(id), VoiceState::Stopped);
}

TEST_F(NullDeviceTest, PitchShortensAVoiceAndLoopsAndPausesHoldIt) {
  auto& voices = Voices();
  const auto fast = voices.Start(VoiceStart{Constant(2400, 0.1f), 1.0f, 2.0f, false, nullptr});
  const auto looping = voices.Start(VoiceStart{Constant(100, 0.1f), 1.0f, 1.0f, true, nullptr});
  // Two world frames long (1600 / 800). It uses up none of them while paused, so after resuming it
  // still needs two full steps.
  const auto paused = voices.Start(VoiceStart{Constant(1600, 0.1f)});
  voices.SetPaused(paused, true);
  world.Step(2);
  // At pitch 2 the 2400 source frames last 1200 output frames, and 1200 / 800 = 1.5, so the voice
  // ends within the second step.
  EXPECT_EQ(voices.State(fast), VoiceState::Stopped);  // 2400 frames at double rate: 1.5 frames of time
  world.Step(600);
  EXPECT_EQ(voices.State(looping), VoiceState::Playing);
  EXPECT_EQ(voices.State(paused), VoiceState::Paused);
  voices.SetPaused(paused, false);
  world.Step(1);
  EXPECT_EQ(voices.State(paused), VoiceState::Playing);
  world.Step(1);
  EXPECT_EQ(voices.State(paused), VoiceState::Stopped);
}

TEST_F(NullDeviceTest, AudioSourcePlaysItsClipToTheEndOrLoopsAndStopsWhenDisabled) {
  GameObject* go = GameObject::Create("speaker");
  AudioSource* source = go->AddComponent<AudioSource>();
  source->Play();  // no clip: nothing
  EXPECT_FALSE(source->IsPlaying());
  // 3200 interleaved floats are 1600 stereo frames, which last two steps.
  source->SetClip(AudioClip::FromFrames("c", std::vector<float>(2 * 1600, 0.2f)));
  source->Play();
  world.Step(1);
  EXPECT_TRUE(source->IsPlaying());
  world.Step(1);
  EXPECT_FALSE(source->IsPlaying());
  source->SetLoop(true);
  // Playing again after the end starts the clip anew, now looping. Ten steps are far beyond its
  // two-frame length.
  source->Play();
  world.Step(10);
  EXPECT_TRUE(source->IsPlaying());
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSystemTest, EachEngineGetsItsOwnRuntimeAndShutdownClosesIt) {
  {
    // This world lives only in the inner block. Its destruction shuts the audio system down before
    // the checks that follow.
    engine::testing::TestWorld world;
    // A looping voice never ends by itself, so it would still be counted in the next world if the
    // runtime were carried over.
    audio::AudioSystem::Get().Voices().Start(VoiceStart{Constant(10, 0.0f), 1.0f, 1.0f, true, nullptr});
    EXPECT_EQ(audio::AudioSystem::Get().Voices().ActiveCount(), 1);
    EXPECT_EQ(audio::AudioSystem::Get().ActiveDeviceKind(), audio::DeviceKind::Null);
  }
  EXPECT_EQ(audio::AudioSystem::TryGet(), nullptr);
  // Without an engine, TryGet answers null while Get throws, so code that may run after shutdown
  // has to use TryGet.
  EXPECT_THROW(audio::AudioSystem::Get(), InvalidOperationException);
  engine::testing::TestWorld world;
  EXPECT_EQ(audio::AudioSystem::Get().Voices().ActiveCount(), 0);
}
