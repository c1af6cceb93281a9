#pragma once
// VideoPlayer: plays a VideoClip. A worker thread opens and decodes the movie (a few frames ahead of
// the playhead); the main loop takes the frame due at the player's time after the scripts' Update
// (with the timeline directors) and publishes it for the renderer (VideoPictures): on a plane in
// front of or behind a camera with an alpha, or as a renderer's main texture.
//
//   Prepare   opens the clip at `Time()` in the background; IsPrepared once the first frame is
//             decoded (PrepareCompleted fires then). Play prepares when needed; a player asked to
//             play that is not prepared yet waits for its first frame at its next update, so its
//             clock starts on the frame it was due.
//   Play, Pause, Stop; Time/SetTime (a seek), PlaybackSpeed, IsLooping. At the end of the movie
//             LoopPointReached fires; a looping player starts over, another stops on its last frame.
//   TimeReference: Internal advances with the scaled frame delta times the speed; External follows
//             the changes of ExternalReferenceTime (a timeline's clock), which the owner sets.
//   Audio: None; Direct (voices of the audio system, per track volume and mute); AudioSource (the
//             track's target AudioSource plays the sound, with that source's volume and mute).
//             The sound of a track is decoded whole when the player prepares.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/VideoClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VoiceEngine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color32.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/VideoPictures.h"

namespace engine {

class GameObject;

enum class VideoRenderMode { CameraFarPlane = 0, CameraNearPlane = 1, MaterialOverride = 2, APIOnly = 3 };
enum class VideoAudioOutputMode { None = 0, AudioSource = 1, Direct = 2 };
enum class VideoTimeReference { InternalTime = 0, ExternalTime = 1 };

// Listeners keyed by their owner: adding again under one key replaces the listener.
class VideoPlayerEvent {
 public:
  void AddListener(const void* key, std::function<void(class VideoPlayer&)> listener);
  void RemoveListener(const void* key);
  void Invoke(class VideoPlayer& player);

 private:
  std::vector<std::pair<const void*, std::function<void(class VideoPlayer&)>>> m_listeners;
};

class VideoPlayer final : public Behaviour {
 public:
  ENGINE_TYPE_NAME(VideoPlayer)
  VideoPlayer();
  ~VideoPlayer() override;
  void Reflect(Reflector& r) override;

  VideoClip* Clip() const noexcept { return m_clip.Get(); }
  // Sets the clip; a different clip stops the player first.
  void SetClip(VideoClip* clip);
  bool PlayOnAwake() const noexcept { return m_playOnAwake; }
  void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
  bool WaitForFirstFrame() const noexcept { return m_waitForFirstFrame; }
  void SetWaitForFirstFrame(bool wait) { m_waitForFirstFrame = wait; }
  bool IsLooping() const noexcept { return m_looping; }
  void SetLooping(bool loop) { m_looping = loop; }
  float PlaybackSpeed() const noexcept { return m_speed; }
  void SetPlaybackSpeed(float speed) { m_speed = speed < 0 ? 0 : speed; }

  VideoRenderMode RenderMode() const noexcept { return m_renderMode; }
  void SetRenderMode(VideoRenderMode mode) { m_renderMode = mode; }
  // The camera (a game object with a Camera) the planes face, the renderer object for MaterialOverride.
  GameObject* TargetCamera() const noexcept { return m_targetCamera.Get(); }
  void SetTargetCamera(GameObject* camera) { m_targetCamera = Ref<GameObject>(camera); }
  GameObject* TargetRenderer() const noexcept { return m_targetRenderer.Get(); }
  void SetTargetRenderer(GameObject* renderer) { m_targetRenderer = Ref<GameObject>(renderer); }
  float TargetCameraAlpha() const noexcept { return m_alpha; }
  void SetTargetCameraAlpha(float alpha);

  VideoAudioOutputMode AudioOutputMode() const noexcept { return m_audioMode; }
  void SetAudioOutputMode(VideoAudioOutputMode mode) { m_audioMode = mode; }
  uint16_t AudioTrackCount() const noexcept;
  void SetDirectAudioMute(uint16_t track, bool mute);
  bool GetDirectAudioMute(uint16_t track) const;
  void SetDirectAudioVolume(uint16_t track, float volume);
  float GetDirectAudioVolume(uint16_t track) const;
  AudioSource* GetTargetAudioSource(uint16_t track) const;
  void SetTargetAudioSource(uint16_t track, AudioSource* source);

  VideoTimeReference TimeReference() const noexcept { return m_timeReference; }
  void SetTimeReference(VideoTimeReference reference) { m_timeReference = reference; }
  double ExternalReferenceTime() const noexcept { return m_externalTime; }
  void SetExternalReferenceTime(double time);

  void Prepare();
  void Play();
  void Pause();
  // Stops playing and decoding, drops the picture and rewinds to 0.
  void Stop();
  bool IsPrepared() const noexcept { return m_prepared; }
  bool IsPlaying() const noexcept { return m_playing && !m_paused; }
  bool IsPaused() const noexcept { return m_paused; }
  // The playhead in seconds.
  double Time() const noexcept { return m_time; }
  // Moves the playhead (clamped into the clip); the picture follows once that frame is decoded.
  void SetTime(double time);
  // The clip's length (0 without a clip).
  double Length() const noexcept;
  // The frame now shown: its movie time and pixels (rows from the bottom); null before any.
  const std::shared_ptr<std::vector<Color32>>& FramePixels() const noexcept { return m_framePixels; }
  double FrameTime() const noexcept { return m_frameTime; }
  // An error the worker met (unreadable file), empty when none.
  const std::string& LastError() const noexcept { return m_error; }

  VideoPlayerEvent& PrepareCompleted() noexcept { return m_prepareCompleted; }
  VideoPlayerEvent& LoopPointReached() noexcept { return m_loopPointReached; }
  VideoPlayerEvent& Started() noexcept { return m_started; }

  // The main loop's work, each frame (the animation system calls it): advance the clock, take the
  // due frame, publish it, follow the sound.
  void UpdateFrame(float deltaTime);
  // Blocks until the worker has decoded the frame due at the playhead (or met the end or an error),
  // then takes it as UpdateFrame(0) does: for tools and tests that need the picture at once.
  void WaitForFrame();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  class Worker;
  struct TrackAudio {
    bool mute = false;
    float volume = 1;
    Ref<AudioSource> source;
    audio::VoiceId voice = audio::NoVoice;
  };
  void StartWorker();
  void StopWorker();
  void TakeFrames();
  void Publish();
  void StartSound();
  void StopSound();
  void PauseSound(bool paused);
  void ApplyVolumes();
  TrackAudio& Track(uint16_t track);

  Ref<VideoClip> m_clip;
  bool m_playOnAwake = true;
  bool m_waitForFirstFrame = true;
  bool m_looping = false;
  float m_speed = 1;
  VideoRenderMode m_renderMode = VideoRenderMode::CameraFarPlane;
  Ref<GameObject> m_targetCamera;
  Ref<GameObject> m_targetRenderer;
  float m_alpha = 1;
  VideoAudioOutputMode m_audioMode = VideoAudioOutputMode::Direct;
  VideoTimeReference m_timeReference = VideoTimeReference::InternalTime;
  double m_externalTime = 0;
  double m_lastExternalTime = 0;
  bool m_externalValid = false;  // m_lastExternalTime holds a reference set since the last jump
  bool m_startedFired = false;

  std::unique_ptr<Worker> m_worker;
  std::vector<TrackAudio> m_tracks;
  std::shared_ptr<std::vector<Color32>> m_framePixels;
  double m_frameTime = -1;
  uint64_t m_frameVersion = 0;
  double m_time = 0;
  bool m_prepared = false;
  bool m_playing = false;  // asked to play (the clock runs once prepared)
  bool m_paused = false;
  bool m_soundOn = false;
  std::string m_error;
  VideoPlayerEvent m_prepareCompleted, m_loopPointReached, m_started;
};

}  // namespace engine
