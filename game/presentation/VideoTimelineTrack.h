#pragma once
// The video track family: each clip names a VideoPlayer (an exposed reference) and a VideoClip.
// The track's scheduler prepares a clip's player from `preloadTime` before the clip starts and
// stops it outside the clip; the clip behaviour starts the movie when the clip starts, keeps the
// player on the director's clock (external time), and fades picture alpha and sound volume by the
// clip's weight. A non-looping movie that reached its end is not restarted by a later start of the
// clip until something stops it.

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/VideoClip.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class VideoPlayerController : public engine::PlayableBehaviour {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::VideoClip> videoClip;
  bool mute = false;
  bool loop = true;
  double preloadTime = 0.3;
  double clipInTime = 0;
  bool playedOnce = false;  // the movie reached its end and does not loop
  bool preparing = false;   // a preparation started and was not followed by play, pause or stop

  VideoPlayerController() = default;
  VideoPlayerController(const VideoPlayerController& other);
  VideoPlayerController& operator=(const VideoPlayerController&) = delete;
  ~VideoPlayerController() override;

  void PrepareVideo();
  void PlayVideo();
  void PauseVideo();
  void StopVideo();
  void SyncToPlayable(engine::Playable playable);
  void OnLoopPointReached();

  // Clip starts playing / is paused; every frame before and while processing; graph run start;
  // teardown.
  void OnBehaviourPlay(engine::Playable playable, const engine::FrameData& info) override;
  void OnBehaviourPause(engine::Playable playable, const engine::FrameData& info) override;
  void PrepareFrame(engine::Playable playable, const engine::FrameData& info) override;
  void ProcessFrame(engine::Playable playable, const engine::FrameData& info, engine::Object* playerData) override;
  void OnGraphStart(engine::Playable playable) override;
  void OnPlayableDestroy(engine::Playable playable) override;
};

class VideoClipScheduler : public engine::PlayableBehaviour {
 public:
  const std::vector<engine::TimelineClip>* Clips() const noexcept { return m_clips; }
  void SetClips(const std::vector<engine::TimelineClip>* clips) { m_clips = clips; }
  engine::PlayableDirector* Director() const noexcept { return m_director.Get(); }
  void SetDirector(engine::PlayableDirector* director);
  // Prepares or stops each clip's player by the director's time.
  void PrepareFrame(engine::Playable playable, const engine::FrameData& info) override;

 private:
  const std::vector<engine::TimelineClip>* m_clips = nullptr;
  engine::Ref<engine::PlayableDirector> m_director;
};

class VideoTimelineClip : public engine::PlayableAsset {
 public:
  ENGINE_TYPE_NAME(VideoTimelineClip)
  void Reflect(engine::Reflector& r) override;
  engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::GameObject* owner) override;

  engine::ExposedReference<engine::VideoPlayer> videoPlayer;
  engine::AssetRef<engine::VideoClip> videoClip;
  bool mute = false;
  bool loop = true;
  double preloadTime = 0.3;
  double clipInTime = 0;
};

class VideoTimelineTrack : public engine::TrackAsset {
 public:
  ENGINE_TYPE_NAME(VideoTimelineTrack)
  engine::Playable CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject* owner, int inputCount) override;
};

}  // namespace game
