// The video player over the generated showcase movie (640x360, 25 fps, 8 s, one solid colour per
// second, four colours twice, a tone): probing, a decoded frame's colour after a seek, the clock (speed, loop, end,
// external time), the sound (direct voices, an AudioSource), and an unreadable file.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/VideoClip.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/VideoPictures.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

::testing::AssertionResult Near(Color32 got, int r, int g, int b) {
  // Decoded colours need not match exactly, so each channel may be off by up to 8. The result
  // carries the colour found, with int() making the channels print as numbers and not as
  // characters.
  auto near = [](int x, int y) { return std::abs(x - y) <= 8; };
  if (near(got.r, r) && near(got.g, g) && near(got.b, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), expected ("
                                       << r << ", " << g << ", " << b << ")";
}

// Pixels lie row by row, so the middle of 640x360 is 180 * 640 + 320 = 115520. The player must
// hold a frame, since FramePixels() is dereferenced unchecked and is null after Stop.
Color32 Centre(const VideoPlayer& p) {
  const auto& px = *p.FramePixels();
  return px[static_cast<size_t>(p.Clip()->Height() / 2) * static_cast<size_t>(p.Clip()->Width()) + static_cast<size_t>(p.Clip()->Width() / 2)];
}

// APIOnly lets a test read the frames from memory with no camera or other target set up, and sound
// is off unless asked for.
VideoPlayer* MakePlayer(VideoAudioOutputMode audio = VideoAudioOutputMode::None) {
  GameObject* go = GameObject::Create("screen");
  auto* p = go->AddComponent<VideoPlayer>();
  p->SetPlayOnAwake(false);
  p->SetRenderMode(VideoRenderMode::APIOnly);
  p->SetAudioOutputMode(audio);
  p->SetClip(AssetDatabase::Load<VideoClip>("movies/showcase").Get());
  return p;
}

TEST(VideoPlayerTest, TheClipIsProbedAndASeekShowsTheFrameOfThatTime) {
  testing::TestWorld world(0.04f);
  VideoPlayer* p = MakePlayer();
  const VideoClip* clip = p->Clip();
  EXPECT_EQ(clip->Width(), 640);
  EXPECT_EQ(clip->Height(), 360);
  EXPECT_DOUBLE_EQ(clip->FrameRate(), 25.0);
  EXPECT_NEAR(clip->Length(), 8.0, 0.05);
  EXPECT_EQ(clip->FrameCount(), 200u);
  EXPECT_EQ(clip->AudioTrackCount(), 1);

  int prepared = 0;
  p->PrepareCompleted().AddListener(&prepared, [&](VideoPlayer&) { ++prepared; });
  p->Prepare();
  // Prepare only starts the work. WaitForFrame completes it and raises PrepareCompleted, with no
  // world step in between.
  EXPECT_FALSE(p->IsPrepared());
  p->WaitForFrame();
  EXPECT_TRUE(p->IsPrepared());
  EXPECT_EQ(prepared, 1);
  ASSERT_NE(p->FramePixels(), nullptr);
  EXPECT_TRUE(Near(Centre(*p), 230, 60, 40));  // second 0
  // The seeks go both forwards and backwards. The colours repeat after four seconds, so 4.5 shows
  // the same one as 0.5, and 7.96 lies in the last of the eight seconds.
  for (auto [time, r, g, b] : {std::tuple{2.5, 50, 90, 220}, {1.02, 40, 180, 90}, {7.96, 240, 220, 60}, {4.5, 230, 60, 40}, {0.5, 230, 60, 40}}) {
    p->SetTime(time);
    p->WaitForFrame();
    // The frame shown is the last one that starts at or before the requested time, so it lags by
    // at most one frame, 0.04 s. For 1.02 that is the frame at 1.00.
    EXPECT_NEAR(p->FrameTime(), time, 0.04 + 1e-9) << time;
    EXPECT_LE(p->FrameTime(), time + 1e-9) << time;
    EXPECT_TRUE(Near(Centre(*p), r, g, b)) << time;
  }
  // Seeking and waiting for frames do not start playback.
  EXPECT_FALSE(p->IsPlaying());
}

TEST(VideoPlayerTest, PlayingAdvancesBySpeedLoopsOrStopsAtTheEndAndFollowsAnExternalClock) {
  testing::TestWorld world(0.1f);
  VideoPlayer* p = MakePlayer();
  int loops = 0;
  p->LoopPointReached().AddListener(&loops, [&](VideoPlayer&) { ++loops; });
  p->SetPlaybackSpeed(2);
  p->SetLooping(true);
  p->Play();
  p->WaitForFrame();  // prepared and started: the clock runs from the next frame
  ASSERT_TRUE(p->IsPlaying());
  // 10 steps of 0.1 s at speed 2 move the clock by 2.0.
  world.Step(10);
  EXPECT_NEAR(p->Time(), 2.0, 1e-6);
  world.Step(31);  // 8.2: over the end, around to 0.2
  EXPECT_EQ(loops, 1);
  EXPECT_NEAR(p->Time(), 0.2, 1e-6);
  EXPECT_TRUE(p->IsPlaying());
  p->WaitForFrame();
  EXPECT_TRUE(Near(Centre(*p), 230, 60, 40));

  p->SetLooping(false);
  // From 0.2, 40 steps of 0.2 would reach 8.2. Without looping the clock is clamped to the length
  // and playback ends, but LoopPointReached is still raised.
  world.Step(40);  // past 8.0: the end
  EXPECT_EQ(loops, 2);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_DOUBLE_EQ(p->Time(), p->Length());
  // Further frames at the end must not raise the event again.
  world.Step(3);
  EXPECT_EQ(loops, 2);
  p->WaitForFrame();
  EXPECT_TRUE(Near(Centre(*p), 240, 220, 60));  // held on the last frame

  // Stop gives up the prepared state and the frame as well as the position, so the next Play has
  // to prepare again.
  p->Stop();
  EXPECT_FALSE(p->IsPrepared());
  EXPECT_EQ(p->FramePixels(), nullptr);
  EXPECT_DOUBLE_EQ(p->Time(), 0.0);

  // External time: the clock moves by the reference's changes, not by the frame delta.
  p->SetTimeReference(VideoTimeReference::ExternalTime);
  p->SetPlaybackSpeed(1);
  p->Play();
  p->WaitForFrame();
  p->SetTime(1.0);
  p->SetExternalReferenceTime(10.0);
  // This step only takes 10.0 as the starting reference. The next one adds the difference, 0.25,
  // to the time 1.0.
  world.Step(1);
  p->SetExternalReferenceTime(10.25);
  world.Step(1);
  EXPECT_NEAR(p->Time(), 1.25, 1e-9);
  world.Step(2);  // the reference did not move
  EXPECT_NEAR(p->Time(), 1.25, 1e-9);

  p->Pause();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->IsPaused());
  // The reference moves on while the player is paused, and the playhead must not follow it.
  p->SetExternalReferenceTime(11.0);
  world.Step(2);
  EXPECT_NEAR(p->Time(), 1.25, 1e-9);
}

TEST(VideoPlayerTest, TheSoundPlaysOnVoicesOrThroughAnAudioSourceAndStopsWithThePlayer) {
  testing::TestWorld world(0.1f);
  VideoPlayer* direct = MakePlayer(VideoAudioOutputMode::Direct);
  direct->Play();
  direct->WaitForFrame();
  auto& voices = audio::AudioSystem::Get().Voices();
  EXPECT_EQ(voices.ActiveCount(), 1);
  direct->SetDirectAudioMute(0, true);
  EXPECT_TRUE(direct->GetDirectAudioMute(0));
  direct->SetDirectAudioVolume(0, 0.5f);
  EXPECT_FLOAT_EQ(direct->GetDirectAudioVolume(0), 0.5f);
  direct->Pause();
  world.Step(1);
  // A paused player keeps its voice; only Stop gives it back.
  EXPECT_EQ(voices.ActiveCount(), 1);
  direct->Stop();
  EXPECT_EQ(voices.ActiveCount(), 0);

  VideoPlayer* viaSource = MakePlayer(VideoAudioOutputMode::AudioSource);
  auto* source = viaSource->GetGameObject()->AddComponent<AudioSource>();
  // The target source is assigned before Play, so the sound goes to it from the start.
  viaSource->SetTargetAudioSource(0, source);
  viaSource->Play();
  viaSource->WaitForFrame();
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_NE(source->Clip(), nullptr);
  EXPECT_NEAR(source->Clip()->Length(), 8.0f, 0.05f);
  viaSource->SetTime(7.0);  // the sound follows the playhead
  // After a seek the source's clip holds only the remaining sound, 8 - 7 = 1 s. Its length is
  // therefore not the movie's length, and a clip pointer taken before the seek should not be
  // relied on.
  EXPECT_NEAR(source->Clip()->Length(), 1.0f, 0.05f);
  viaSource->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST(VideoPlayerTest, TheCameraPictureIsPublishedWithItsAlphaAndWithdrawnOnStop) {
  testing::TestWorld world(0.1f);
  VideoPlayer* p = MakePlayer();
  GameObject* cam = GameObject::Create("camera");
  p->SetRenderMode(VideoRenderMode::CameraNearPlane);
  p->SetTargetCamera(cam);
  p->SetTargetCameraAlpha(0.5f);
  p->Prepare();
  p->WaitForFrame();
  ASSERT_EQ(VideoPictures::All().size(), 1u);
  // A reference into the published list, which Stop empties, so it must not be read after that
  // call.
  const VideoPicture& picture = VideoPictures::All()[0].second;
  EXPECT_EQ(picture.target, VideoPictureTarget::CameraNearPlane);
  EXPECT_EQ(picture.targetObject, cam);
  EXPECT_FLOAT_EQ(picture.alpha, 0.5f);
  EXPECT_EQ(picture.width, 640);
  p->Stop();
  EXPECT_TRUE(VideoPictures::All().empty());
}

TEST(VideoPlayerTest, AFileThatIsNoMovieFailsToLoadWithItsName) {
  EXPECT_THROW(VideoClip::Open("/nonexistent/movie.mkv"), IOException);
  // This source file exists and can be opened but holds no movie, so the failure comes from
  // probing and not from a missing file.
  EXPECT_THROW(VideoDecoder::Probe(__FILE__), EngineException);
}

}  // namespace
}  // namespace engine
