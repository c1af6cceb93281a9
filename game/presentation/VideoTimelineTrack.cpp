/*
 * Plays movies from timeline clips. When the graph is built, a clip asset becomes a controller
 * playable and the track becomes a scheduler playable that has the controllers as its inputs. The
 * scheduler compares the director's time with the clip bounds on its frames and stops or prepares
 * the players, while the graph's callbacks on a controller start, pause and fade its player. Two
 * flags link these paths: preparing keeps the per-frame calls from starting a preparation twice,
 * and playedOnce keeps a finished movie from being started again.
 */
#include "game/presentation/VideoTimelineTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/PlayableDirector.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"

namespace game {

using engine::VideoAudioOutputMode;

// A copy is a new behaviour: it holds no subscription of the original.
VideoPlayerController::VideoPlayerController(const VideoPlayerController& o)
    : engine::PlayableBehaviour(o),
      videoPlayer(o.videoPlayer),
      videoClip(o.videoClip),
      mute(o.mute),
      loop(o.loop),
      preloadTime(o.preloadTime),
      clipInTime(o.clipInTime),
      playedOnce(o.playedOnce),
      preparing(false) {}

// The listener added by PrepareVideo captures this, so it must be gone before the controller is.
VideoPlayerController::~VideoPlayerController() {
  if (videoPlayer) videoPlayer->LoopPointReached().RemoveListener(this);
}

// The scheduler calls this on each frame inside the clip's window, so everything below the guard
// has to run once per preparation and not once per call.
void VideoPlayerController::PrepareVideo() {
  engine::VideoPlayer* player = videoPlayer.Get();
  if (!player || !videoClip) return;
  // Hides the picture while the movie is only being prepared; once the clip is processed,
  // ProcessFrame sets the alpha to the clip's weight.
  player->SetTargetCameraAlpha(0);
  // A player that still holds another movie is stopped first. StopVideo also clears preparing,
  // which would otherwise make the guard below return before the new movie is set.
  if (player->Clip() != videoClip.Get()) StopVideo();
  // The preparing flag covers the frames between the call to Prepare and the moment the player
  // reports that it is prepared.
  if (player->IsPrepared() || preparing) return;
  player->SetClip(videoClip.Get());
  player->SetPlayOnAwake(false);
  player->SetWaitForFirstFrame(true);
  player->SetLooping(loop);
  // The mute setting goes to wherever the player sends its sound, track by track; in other output
  // modes nothing is muted here.
  for (uint16_t k = 0; k < videoClip->AudioTrackCount(); ++k) {
    if (player->AudioOutputMode() == VideoAudioOutputMode::Direct) {
      player->SetDirectAudioMute(k, mute);
    } else if (player->AudioOutputMode() == VideoAudioOutputMode::AudioSource) {
      if (engine::AudioSource* source = player->GetTargetAudioSource(k)) source->SetMute(mute);
    }
  }
  player->LoopPointReached().AddListener(this, [this](engine::VideoPlayer&) { OnLoopPointReached(); });
  player->SetTime(clipInTime);
  player->Prepare();
  preparing = true;
}

void VideoPlayerController::PlayVideo() {
  if (!videoPlayer) return;
  videoPlayer->Play();
  preparing = false;
}

void VideoPlayerController::PauseVideo() {
  if (!videoPlayer) return;
  videoPlayer->Pause();
  preparing = false;
}

// Clearing playedOnce is what allows a finished movie to play again: the scheduler calls this
// outside the clip's window, so entering the clip anew starts the movie. PauseVideo leaves the
// flag as it is.
void VideoPlayerController::StopVideo() {
  if (!videoPlayer) return;
  playedOnce = false;
  videoPlayer->Stop();
  preparing = false;
}

void VideoPlayerController::SyncToPlayable(engine::Playable playable) {
  engine::VideoPlayer* player = videoPlayer.Get();
  if (!player || !player->Clip()) return;
  const double length = player->Clip()->Length();
  const double t = playable.GetTime() * player->PlaybackSpeed() + clipInTime;
  // Wraps the time into the movie: with a length of 10, a clipInTime of 2, speed 1 and a playable
  // time of 9, the sum 11 becomes 1. A length of 0 skips the wrap, because fmod by zero gives NaN.
  player->SetTime(length > 0 ? std::fmod(t, length) : t);
}

// A looping movie passes this point on each round and keeps the flag false, so OnBehaviourPlay can
// still start it.
void VideoPlayerController::OnLoopPointReached() { playedOnce = !loop; }

void VideoPlayerController::OnBehaviourPlay(engine::Playable playable, const engine::FrameData&) {
  if (!videoPlayer || playedOnce) return;
  PlayVideo();
  SyncToPlayable(playable);
}

void VideoPlayerController::OnBehaviourPause(engine::Playable, const engine::FrameData&) {
  if (!videoPlayer) return;
  PauseVideo();
}

void VideoPlayerController::PrepareFrame(engine::Playable playable, const engine::FrameData&) {
  if (!videoPlayer || !videoClip) return;
  videoPlayer->SetTimeReference(engine::VideoTimeReference::ExternalTime);
  if (videoPlayer->IsPlaying()) videoPlayer->SetExternalReferenceTime(playable.GetTime());
}

void VideoPlayerController::ProcessFrame(engine::Playable, const engine::FrameData& info, engine::Object*) {
  engine::VideoPlayer* player = videoPlayer.Get();
  if (!player || !player->Clip()) return;
  player->SetTargetCameraAlpha(info.weight);
  for (uint16_t k = 0; k < player->Clip()->AudioTrackCount(); ++k) {
    if (player->AudioOutputMode() == VideoAudioOutputMode::Direct) {
      player->SetDirectAudioVolume(k, info.weight);
    } else if (player->AudioOutputMode() == VideoAudioOutputMode::AudioSource) {
      if (engine::AudioSource* source = player->GetTargetAudioSource(k)) source->SetVolume(info.weight);
    }
  }
}

// Each run of the graph starts afresh, so a movie that ended in an earlier run may play again.
void VideoPlayerController::OnGraphStart(engine::Playable) { playedOnce = false; }

void VideoPlayerController::OnPlayableDestroy(engine::Playable) { StopVideo(); }

void VideoClipScheduler::SetDirector(engine::PlayableDirector* director) {
  m_director = engine::Ref<engine::PlayableDirector>(director);
}

// Input i belongs to clip i, and the loop ends at the shorter of the two counts. Without clips or
// a director no player is touched.
void VideoClipScheduler::PrepareFrame(engine::Playable playable, const engine::FrameData&) {
  if (!m_clips || !m_director) return;
  const double t = m_director->Time();
  for (size_t i = 0; i < m_clips->size() && static_cast<int>(i) < playable.GetInputCount(); ++i) {
    auto* controller = playable.GetInput(static_cast<int>(i)).GetBehaviour<VideoPlayerController>();
    if (!controller) continue;
    const engine::TimelineClip& clip = (*m_clips)[i];
    // A negative preload time counts as 0, so it cannot move the window's start past the clip's
    // start.
    const double pre = std::max(0.0, controller->preloadTime);
    // Both ends of the window are excluded. For a clip from 5 to 8 with a preload of 0.5, the
    // player is stopped at 4.5, prepared at 4.6 and stopped again at 8.
    if (t >= clip.End()) controller->StopVideo();
    else if (t <= clip.start - pre) controller->StopVideo();
    else controller->PrepareVideo();
  }
}

void VideoTimelineClip::Reflect(engine::Reflector& r) {
  PlayableAsset::Reflect(r);
  r.Field("m_videoPlayer", videoPlayer);
  r.Field("m_videoClip", videoClip);
  r.Field("m_mute", mute);
  r.Field("m_loop", loop);
  r.Field("m_preloadTime", preloadTime);
  r.Field("m_clipInTime", clipInTime);
}

engine::Playable VideoTimelineClip::CreatePlayable(engine::PlayableGraph& graph, engine::GameObject*) {
  // Timelines keep their asset fields as keys: the movie is loaded when the graph is built.
  if (!videoClip.Asset() && videoClip.HasKey()) videoClip.SetAsset(engine::AssetDatabase::Load<engine::VideoClip>(videoClip.Key()));
  VideoPlayerController controller;
  controller.videoPlayer = engine::Ref<engine::VideoPlayer>(videoPlayer.Resolve(graph));
  controller.videoClip = engine::Ref<engine::VideoClip>(videoClip.Asset());
  controller.mute = mute;
  controller.loop = loop;
  controller.preloadTime = preloadTime;
  controller.clipInTime = clipInTime;
  return graph.CreateScriptPlayable(controller);
}

engine::Playable VideoTimelineTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject* owner, int inputCount) {
  VideoClipScheduler scheduler;
  // Without an owner the scheduler gets no director, and its PrepareFrame then returns at once.
  scheduler.SetDirector(owner ? owner->GetComponent<engine::PlayableDirector>() : nullptr);
  // The scheduler keeps a pointer to the track's own clip list, not a copy, so the list must
  // outlive the playable.
  scheduler.SetClips(&GetClips());
  return graph.CreateScriptPlayable(scheduler, inputCount);
}

}  // namespace game
