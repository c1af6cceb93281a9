// The video track family over the generated showcase movie (8 s, one audio track): the scheduler's
// preload window, the clip's sync to the director's clock, the weight fade, mute, and the
// played-once state of a movie that does not loop.

#include <gtest/gtest.h>

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/presentation/VideoTimelineTrack.h"

namespace game {
namespace {

using engine::FrameData;
using engine::Playable;
using engine::PlayableGraph;
using engine::VideoAudioOutputMode;
using engine::VideoPlayer;
using engine::testing::TestWorld;

VideoPlayer* MakePlayer(VideoAudioOutputMode audio = VideoAudioOutputMode::Direct) {
  auto* p = engine::GameObject::Create("screen")->AddComponent<VideoPlayer>();
  p->SetPlayOnAwake(false);
  p->SetRenderMode(engine::VideoRenderMode::APIOnly);
  p->SetAudioOutputMode(audio);
  return p;
}

engine::Ref<engine::VideoClip> Movie() { return engine::AssetDatabase::Load<engine::VideoClip>("movies/showcase"); }

// A director whose timeline has one video clip at [10, 12) with the given preload time.
engine::PlayableDirector* MakeDirector(VideoPlayer* player, double preload) {
  auto* d = engine::GameObject::Create("director")->AddComponent<engine::PlayableDirector>();
  d->SetPlayOnAwake(false);
  const std::string json = R"({ "tracks": [ { "type": "VideoTimelineTrack", "name": "Video", "clips": [
      { "start": 10, "duration": 2, "asset": { "type": "VideoTimelineClip", "fields": {
        "m_videoPlayer": { "exposedName": "screen" }, "m_videoClip": "movies/showcase", "m_preloadTime": )" +
                           std::to_string(preload) + " } } } ] } ] }";
  d->SetPlayableAsset(engine::TimelineAsset::FromJson(json).Get());
  d->SetReferenceValue("screen", player);
  return d;
}

VideoPlayerController* ControllerOf(engine::PlayableDirector* d) {
  for (int i = 0; i < d->GetGraph()->PlayableCount(); ++i) {
    if (auto* c = d->GetGraph()->GetPlayable(i).GetBehaviour<VideoPlayerController>()) return c;
  }
  return nullptr;
}

TEST(VideoTimelineTrackTest, ThePlayerIsPreparedOnlyInsideThePreloadWindow) {
  TestWorld world;
  struct Case {
    double preload, time;
    bool preparing;
  };
  // Default preload 0.3 before a clip at 10 s: stopped at 9.7 exactly, prepared just above it;
  // stopped at the end. A negative preload counts as 0.
  for (const Case& c : {Case{0.3, 9.7, false}, Case{0.3, 9.71, true}, Case{0.3, 12.0, false}, Case{-1.0, 9.99, false},
                        Case{-1.0, 10.0, false}}) {
    VideoPlayer* player = MakePlayer();
    engine::PlayableDirector* d = MakeDirector(player, c.preload);
    d->SetTime(c.time);
    d->Evaluate();
    VideoPlayerController* controller = ControllerOf(d);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->preparing, c.preparing) << c.preload << " at " << c.time;
    EXPECT_EQ(player->Clip() != nullptr, c.preparing) << c.preload << " at " << c.time;
    if (c.preparing) {
      EXPECT_FLOAT_EQ(player->TargetCameraAlpha(), 0.0f);
    }
  }
}

TEST(VideoTimelineTrackTest, SyncWrapsClipInAndLocalTimeByTheMovieLengthAndTheWeightFadesPictureAndSound) {
  TestWorld world;
  VideoPlayer* player = MakePlayer();
  VideoPlayerController templ;
  templ.videoPlayer = engine::Ref<VideoPlayer>(player);
  templ.videoClip = Movie();
  templ.clipInTime = 5;
  templ.mute = true;
  PlayableGraph graph;
  Playable p = graph.CreateScriptPlayable(templ);
  auto* c = p.GetBehaviour<VideoPlayerController>();
  c->PrepareVideo();
  EXPECT_TRUE(c->preparing);
  EXPECT_TRUE(player->GetDirectAudioMute(0));
  EXPECT_DOUBLE_EQ(player->Time(), 5.0);
  c->PrepareVideo();  // again inside the window: nothing new
  EXPECT_TRUE(c->preparing);

  p.SetTime(4);  // 4 s into the clip: (4 x 1 + 5) mod 8
  c->SyncToPlayable(p);
  EXPECT_DOUBLE_EQ(player->Time(), 1.0);

  FrameData half;
  half.weight = 0.5f;
  c->ProcessFrame(p, half, nullptr);
  EXPECT_FLOAT_EQ(player->TargetCameraAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(player->GetDirectAudioVolume(0), 0.5f);

  VideoPlayer* viaSource = MakePlayer(VideoAudioOutputMode::AudioSource);
  auto* source = viaSource->GetGameObject()->AddComponent<engine::AudioSource>();
  viaSource->SetTargetAudioSource(0, source);
  VideoPlayerController other = templ;
  other.videoPlayer = engine::Ref<VideoPlayer>(viaSource);
  other.PrepareVideo();
  EXPECT_TRUE(source->Mute());
  other.ProcessFrame(p, half, nullptr);
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(viaSource->TargetCameraAlpha(), 0.5f);
}

TEST(VideoTimelineTrackTest, AMovieThatDoesNotLoopIsNotRestartedUntilStopped) {
  TestWorld world(0.5f);
  VideoPlayer* player = MakePlayer(VideoAudioOutputMode::None);
  VideoPlayerController templ;
  templ.videoPlayer = engine::Ref<VideoPlayer>(player);
  templ.videoClip = Movie();
  templ.loop = false;
  templ.clipInTime = 7;
  PlayableGraph graph;
  Playable p = graph.CreateScriptPlayable(templ);
  auto* c = p.GetBehaviour<VideoPlayerController>();
  c->PrepareVideo();
  player->WaitForFrame();
  c->OnBehaviourPlay(p, FrameData{});  // the clip starts: plays from clip-in
  EXPECT_FALSE(c->preparing);
  player->WaitForFrame();
  EXPECT_TRUE(player->IsPlaying());
  player->SetTimeReference(engine::VideoTimeReference::InternalTime);
  world.Step(3);  // 7 + 1.5 s: over the end
  EXPECT_TRUE(c->playedOnce);
  EXPECT_FALSE(player->IsPlaying());
  c->OnBehaviourPlay(p, FrameData{});  // a later start of the clip: stays at its end
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_DOUBLE_EQ(player->Time(), player->Length());

  c->StopVideo();
  EXPECT_FALSE(c->playedOnce);
  c->PrepareVideo();
  c->OnBehaviourPlay(p, FrameData{});
  player->WaitForFrame();
  EXPECT_TRUE(player->IsPlaying());

  c->OnGraphStart(p);
  EXPECT_FALSE(c->playedOnce);
  c->OnPlayableDestroy(p);
  EXPECT_FALSE(player->IsPrepared());
}

}  // namespace
}  // namespace game
