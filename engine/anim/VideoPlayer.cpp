/*
 * Plays a movie with a worker thread that opens, seeks and decodes, and a main loop that moves the
 * clock and shows pictures. Play, Pause and Prepare start the worker; UpdateFrame waits for it to
 * be ready, fires the events, starts the sound, advances m_time, then takes and publishes the
 * newest picture due. The worker's mutex guards what both sides share, except the decoded sound,
 * which no longer changes once m_opened is set. Listeners may stop the player and so destroy the
 * worker, which is why state is tested again after events.
 */
#include "engine/anim/VideoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace engine {

// ---- Events ----

void VideoPlayerEvent::AddListener(const void* key, std::function<void(VideoPlayer&)> listener) {
  for (auto& [k, l] : m_listeners) {
    if (k == key) {
      // A known key keeps its place in the calling order.
      l = std::move(listener);
      return;
    }
  }
  m_listeners.emplace_back(key, std::move(listener));
}

void VideoPlayerEvent::RemoveListener(const void* key) {
  std::erase_if(m_listeners, [&](const auto& e) { return e.first == key; });
}

void VideoPlayerEvent::Invoke(VideoPlayer& player) {
  auto listeners = m_listeners;  // a listener may add or remove listeners
  for (auto& [key, listener] : listeners) {
    // A listener's exception is logged and the remaining listeners still run.
    try {
      listener(player);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

// ---- The worker: opens the movie, then keeps a few frames decoded ahead of the last seek ----

class VideoPlayer::Worker {
 public:
  // The start position is posted as a pending seek before the thread exists, so it needs no lock
  // and the first frame decoded is already the right one.
  Worker(std::filesystem::path file, double start, int audioTracks) : m_file(std::move(file)), m_audioTracks(audioTracks) {
    m_seekTarget = start;
    m_seekPending = true;
    m_thread = std::thread([this] { Run(); });
  }
  // The flag is set under the mutex so that Run cannot miss it between its test and its sleep. The
  // join waits for the step in progress, which may be the opening and the decoding of whole audio
  // tracks.
  ~Worker() {
    {
      std::lock_guard lock(m_mutex);
      m_quit = true;
    }
    m_cv.notify_all();
    m_thread.join();
  }

  void Seek(double time) {
    {
      std::lock_guard lock(m_mutex);
      m_seekTarget = time;
      m_seekPending = true;
      // Raising the generation marks a frame now being decoded as stale, so Run drops it instead
      // of adding it to the cleared queue.
      ++m_generation;
      m_queue.clear();
      m_ended = false;
    }
    m_cv.notify_all();
  }

  // Takes the last decoded frame at or before time into out (true when one was taken).
  bool TakeUpTo(double time, DecodedFrame& out) {
    bool took = false;
    {
      std::lock_guard lock(m_mutex);
      // Late frames are skipped: with 1.00, 1.04 and 1.08 queued and time 1.05, out ends as the
      // 1.04 frame and 1.08 stays.
      while (!m_seekPending && !m_queue.empty() && m_queue.front().time <= time + 1e-6) {
        out = std::move(m_queue.front());
        m_queue.pop_front();
        took = true;
      }
    }
    // The queue has room again, so the worker can go on.
    if (took) m_cv.notify_all();
    return took;
  }

  // True when the frame due at time is known: the next one is already decoded, or the movie ended.
  bool Settled(double time) {
    std::lock_guard lock(m_mutex);
    // A queued frame later than time proves that no other frame is due before it. An error also
    // counts as settled, so waiting ends.
    return !m_error.empty() || (!m_seekPending && m_opened && (m_ended || (!m_queue.empty() && m_queue.front().time > time + 1e-6)));
  }

  void WaitUntilChanged(double time) {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [&] {
      // One queued frame is enough, even if it is due later; time plays no part here.
      return !m_error.empty() || (!m_seekPending && m_opened && (m_ended || !m_queue.empty()));
    });
    (void)time;
  }

  bool Opened() {
    std::lock_guard lock(m_mutex);
    return m_opened;
  }
  bool HasFrameOrEnded() {
    std::lock_guard lock(m_mutex);
    return !m_seekPending && (m_ended || !m_queue.empty());
  }
  std::string Error() {
    std::lock_guard lock(m_mutex);
    return m_error;
  }
  // The decoded sound of each track (valid once opened).
  const std::vector<std::shared_ptr<const std::vector<float>>>& Audio() const { return m_audio; }

 private:
  // Bounds the memory for waiting pictures: three of 1920 by 1080 at 4 bytes a pixel take about 25
  // MB.
  static constexpr size_t Ahead = 3;

  // The decoder is local to this thread and runs with the mutex released, so the main loop is not
  // held up while a frame decodes.
  void Run() {
    std::unique_ptr<VideoDecoder> decoder;
    try {
      decoder = std::make_unique<VideoDecoder>(m_file);
      std::vector<std::shared_ptr<const std::vector<float>>> audio;
      for (int k = 0; k < m_audioTracks; ++k) {
        audio.push_back(std::make_shared<const std::vector<float>>(VideoDecoder::DecodeAudio(m_file, k)));
      }
      std::lock_guard lock(m_mutex);
      // The sound and m_opened are set under one lock, so a caller that sees Opened() true can
      // read Audio() without locking.
      m_audio = std::move(audio);
      m_opened = true;
    } catch (const std::exception& e) {
      std::lock_guard lock(m_mutex);
      m_error = e.what();
      m_cv.notify_all();
      return;
    }
    m_cv.notify_all();
    std::unique_lock lock(m_mutex);
    for (;;) {
      // After the end of the movie only a seek or quit wakes the worker; otherwise it sleeps while
      // the queue is full.
      m_cv.wait(lock, [&] { return m_quit || m_seekPending || (m_queue.size() < Ahead && !m_ended); });
      if (m_quit) return;
      const uint64_t generation = m_generation;
      if (m_seekPending) {
        const double target = m_seekTarget;
        lock.unlock();
        decoder->Seek(target);
        lock.lock();
        // If another Seek came while the lock was released, the request stays pending and the next
        // pass goes to the newer target.
        if (generation == m_generation) m_seekPending = false;
        continue;
      }
      lock.unlock();
      DecodedFrame frame;
      const bool ok = decoder->Next(frame);
      lock.lock();
      if (generation != m_generation) continue;  // a seek came meanwhile
      if (ok) m_queue.push_back(std::move(frame));
      else m_ended = true;
      m_cv.notify_all();
    }
  }

  std::filesystem::path m_file;
  int m_audioTracks;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<DecodedFrame> m_queue;
  std::vector<std::shared_ptr<const std::vector<float>>> m_audio;
  std::string m_error;
  double m_seekTarget = 0;
  uint64_t m_generation = 0;
  bool m_seekPending = false;
  bool m_opened = false;
  bool m_ended = false;
  bool m_quit = false;
  std::thread m_thread;
};

// ---- The player ----

VideoPlayer::VideoPlayer() = default;

// The worker is joined first, then the picture is withdrawn, since it is registered under this
// object's address.
VideoPlayer::~VideoPlayer() {
  m_worker.reset();
  VideoPictures::Withdraw(this);
}

// Only settings are reflected; the playhead and the per-track audio settings are not.
void VideoPlayer::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_VideoClip", m_clip);
  r.Field("m_PlayOnAwake", m_playOnAwake);
  r.Field("m_WaitForFirstFrame", m_waitForFirstFrame);
  r.Field("m_Looping", m_looping);
  r.Field("m_PlaybackSpeed", m_speed);
  r.Field("m_RenderMode", m_renderMode);
  r.Field("m_TargetCamera", m_targetCamera);
  r.Field("m_TargetRenderer", m_targetRenderer);
  r.Field("m_TargetCameraAlpha", m_alpha);
  r.Field("m_AudioOutputMode", m_audioMode);
  r.Field("m_TimeReference", m_timeReference);
}

void VideoPlayer::SetClip(VideoClip* clip) {
  // Setting the same clip again leaves playback running.
  if (clip == m_clip.Get()) return;
  Stop();
  m_clip = Ref<VideoClip>(clip);
}

void VideoPlayer::SetTargetCameraAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

uint16_t VideoPlayer::AudioTrackCount() const noexcept {
  return m_clip ? static_cast<uint16_t>(m_clip->AudioTrackCount()) : 0;
}

VideoPlayer::TrackAudio& VideoPlayer::Track(uint16_t track) {
  // The list grows on first use, so tracks can be set up before there is a clip. Growing it
  // invalidates references returned earlier.
  if (m_tracks.size() <= track) m_tracks.resize(track + 1u);
  return m_tracks[track];
}

void VideoPlayer::SetDirectAudioMute(uint16_t track, bool mute) {
  Track(track).mute = mute;
  ApplyVolumes();
}
bool VideoPlayer::GetDirectAudioMute(uint16_t track) const { return track < m_tracks.size() && m_tracks[track].mute; }
void VideoPlayer::SetDirectAudioVolume(uint16_t track, float volume) {
  Track(track).volume = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolumes();
}
float VideoPlayer::GetDirectAudioVolume(uint16_t track) const { return track < m_tracks.size() ? m_tracks[track].volume : 1.0f; }
AudioSource* VideoPlayer::GetTargetAudioSource(uint16_t track) const {
  return track < m_tracks.size() ? m_tracks[track].source.Get() : nullptr;
}
void VideoPlayer::SetTargetAudioSource(uint16_t track, AudioSource* source) { Track(track).source = Ref<AudioSource>(source); }

void VideoPlayer::SetExternalReferenceTime(double time) {
  // The first time after a jump becomes its own reference, so it moves nothing. Times of 10.0 and
  // then 10.04 advance the playhead by 0.04.
  if (!m_externalValid) {
    m_lastExternalTime = time;
    m_externalValid = true;
  }
  m_externalTime = time;
}

double VideoPlayer::Length() const noexcept { return m_clip ? m_clip->Length() : 0.0; }

void VideoPlayer::StartWorker() {
  if (m_worker || !m_clip) return;
  m_error.clear();
  // The worker starts at m_time, so a SetTime made before Play is kept.
  m_worker = std::make_unique<Worker>(m_clip->Path(), m_time, m_clip->AudioTrackCount());
}

void VideoPlayer::StopWorker() {
  StopSound();
  m_worker.reset();
}

void VideoPlayer::Prepare() {
  if (!m_clip) return;
  StartWorker();
}

void VideoPlayer::Play() {
  if (!m_clip) return;
  StartWorker();
  // Read before m_paused is cleared, since sound needs resuming only after a pause.
  const bool resumed = m_paused;
  m_playing = true;
  m_paused = false;
  // Drops the old reference, so time the external clock ran during a pause is not added.
  m_externalValid = false;
  if (resumed) PauseSound(false);
}

void VideoPlayer::Pause() {
  if (!m_clip) return;
  StartWorker();
  // Pausing a player that has not started prepares it and holds it at the playhead.
  m_playing = true;  // held: Play resumes from here
  if (!m_paused) PauseSound(true);
  m_paused = true;
}

void VideoPlayer::Stop() {
  StopWorker();
  m_prepared = false;
  m_playing = false;
  m_paused = false;
  // Lets Started fire again on the next Play.
  m_startedFired = false;
  m_externalValid = false;
  m_time = 0;
  m_framePixels.reset();
  m_frameTime = -1;
  VideoPictures::Withdraw(this);
}

void VideoPlayer::SetTime(double time) {
  const double length = Length();
  // Without a known length only the lower bound applies.
  m_time = std::max(0.0, length > 0 ? std::min(time, length) : time);
  m_externalValid = false;
  if (m_worker) m_worker->Seek(m_time);
  if (m_soundOn) StartSound();  // the sound follows the playhead
}

void VideoPlayer::UpdateFrame(float deltaTime) {
  if (!m_worker) return;
  if (const std::string error = m_worker->Error(); !error.empty()) {
    m_error = error;
    Log::Error(fmt::format("VideoPlayer on '{}': {}", GetGameObject() ? GetGameObject()->Name() : std::string(), error));
    StopWorker();
    m_playing = m_paused = false;
    return;
  }
  if (!m_prepared) {
    // A player asked to play waits for its first frame here, so its clock starts on the frame it
    // was due (a preparation ahead of time, as timelines do, keeps this wait away).
    if (m_playing && !m_paused) {
      m_worker->WaitUntilChanged(m_time);
      // The repeated call goes into the error branch above, which stops the worker, so it recurses
      // just once.
      if (!m_worker->Error().empty()) return UpdateFrame(deltaTime);
    }
    // Without m_waitForFirstFrame, an opened movie counts as prepared before any picture exists.
    if (!m_worker->Opened() || (m_waitForFirstFrame && !m_worker->HasFrameOrEnded())) return;
    m_prepared = true;
    // The picture is taken and published before the event, so listeners can already read it.
    TakeFrames();
    Publish();
    m_prepareCompleted.Invoke(*this);
    if (!m_worker) return;  // a listener stopped the player
  }
  if (m_playing && !m_paused) {
    // The first running update starts the sound but leaves the clock alone, so playback begins
    // exactly at the playhead.
    if (!m_startedFired) {
      m_startedFired = true;
      StartSound();
      m_started.Invoke(*this);
      if (!m_playing) return;
    } else if (m_timeReference == VideoTimeReference::ExternalTime) {
      if (m_externalValid) m_time += m_externalTime - m_lastExternalTime;
      m_lastExternalTime = m_externalTime;
    } else {
      m_time += static_cast<double>(deltaTime) * m_speed;
    }
    const double length = Length();
    if (length > 0 && m_time >= length) {
      if (m_looping) {
        // The overshoot is kept: at length 10, a playhead of 10.02 goes on from 0.02.
        m_time = std::fmod(m_time, length);
        m_worker->Seek(m_time);
        if (m_soundOn) StartSound();
      } else {
        m_time = length;
        // Cleared before the listeners run, so one that calls Play is not undone.
        m_playing = false;
        StopSound();
      }
      m_loopPointReached.Invoke(*this);
      if (!m_worker) return;
    }
  }
  TakeFrames();
  Publish();
}

void VideoPlayer::WaitForFrame() {
  if (!m_worker) return;
  for (;;) {
    // Taking frames first makes room in the queue, so the worker can reach the frame that settles
    // the wait.
    TakeFrames();
    if (m_worker->Settled(m_time)) break;
    m_worker->WaitUntilChanged(m_time);
  }
  UpdateFrame(0);
}

void VideoPlayer::TakeFrames() {
  DecodedFrame frame;
  if (!m_worker->TakeUpTo(m_time, frame)) return;
  m_framePixels = std::move(frame.pixels);
  m_frameTime = frame.time;
  // The number rises only with a new picture, and Stop does not reset it, so equal versions mean
  // the same picture.
  ++m_frameVersion;
}

void VideoPlayer::Publish() {
  GameObject* target = m_renderMode == VideoRenderMode::MaterialOverride ? m_targetRenderer.Get() : m_targetCamera.Get();
  // With nothing to show, an earlier picture is withdrawn, so a change of mode or target takes
  // effect at the next update.
  if (!m_framePixels || !m_clip || !target || m_renderMode == VideoRenderMode::APIOnly) {
    VideoPictures::Withdraw(this);
    return;
  }
  VideoPicture p;
  p.target = m_renderMode == VideoRenderMode::MaterialOverride ? VideoPictureTarget::RendererTexture
             : m_renderMode == VideoRenderMode::CameraNearPlane ? VideoPictureTarget::CameraNearPlane
                                                                  : VideoPictureTarget::CameraFarPlane;
  p.targetObject = target;
  p.alpha = m_alpha;
  p.width = m_clip->Width();
  p.height = m_clip->Height();
  p.pixels = m_framePixels;
  p.version = m_frameVersion;
  VideoPictures::Publish(this, std::move(p));
}

void VideoPlayer::StartSound() {
  // Ends the old voices first, so a seek or loop does not play the sound twice.
  StopSound();
  if (!m_worker || m_audioMode == VideoAudioOutputMode::None || !m_worker->Opened()) return;
  const auto& audio = m_worker->Audio();
  m_soundOn = true;
  for (size_t k = 0; k < audio.size(); ++k) {
    const auto& all = *audio[k];
    // Each moment holds two floats, so at a rate of 48000 a playhead of 1.5 s starts at index
    // 144000. A track that ends before the playhead is skipped.
    const size_t from = std::min(all.size(), 2 * static_cast<size_t>(std::llround(m_time * audio::OutputSampleRate)));
    if (from >= all.size()) continue;
    TrackAudio& t = Track(static_cast<uint16_t>(k));
    if (m_audioMode == VideoAudioOutputMode::Direct) {
      audio::AudioSystem* system = audio::AudioSystem::GetOrNull();
      if (!system) continue;
      audio::VoiceStart start;
      // From the start the decoded buffer is shared; otherwise its remainder is copied.
      start.frames = from == 0 ? audio[k] : std::make_shared<const std::vector<float>>(all.begin() + static_cast<ptrdiff_t>(from), all.end());
      start.pitch = m_speed > 0 ? m_speed : 1.0f;
      t.voice = system->Voices().Start(start);
    } else if (t.source) {
      t.source->SetClip(AudioClip::FromFrames(m_clip->Name(), std::vector<float>(all.begin() + static_cast<ptrdiff_t>(from), all.end())));
      t.source->Play();
    }
  }
  // Volumes come last because they are applied to voices that now exist.
  ApplyVolumes();
}

void VideoPlayer::StopSound() {
  if (!m_soundOn) return;
  m_soundOn = false;
  audio::AudioSystem* system = audio::AudioSystem::TryGet();
  for (TrackAudio& t : m_tracks) {
    if (t.voice != audio::NoVoice && system) system->Voices().Stop(t.voice, 0);
    // A forgotten voice is skipped by later pause and volume calls.
    t.voice = audio::NoVoice;
    if (m_audioMode == VideoAudioOutputMode::AudioSource && t.source) t.source->Stop();
  }
}

void VideoPlayer::PauseSound(bool paused) {
  if (!m_soundOn) return;
  audio::AudioSystem* system = audio::AudioSystem::TryGet();
  for (TrackAudio& t : m_tracks) {
    if (t.voice != audio::NoVoice && system) system->Voices().SetPaused(t.voice, paused);
    if (m_audioMode == VideoAudioOutputMode::AudioSource && t.source) {
      if (paused) t.source->Pause();
      else t.source->UnPause();
    }
  }
}

void VideoPlayer::ApplyVolumes() {
  audio::AudioSystem* system = audio::AudioSystem::TryGet();
  if (!system) return;
  for (TrackAudio& t : m_tracks) {
    // Muting sends a factor of 0 and leaves the stored volume for unmuting.
    if (t.voice != audio::NoVoice) system->Voices().SetVolumeFactor(t.voice, t.mute ? 0.0f : t.volume);
  }
}

void VideoPlayer::OnEnable() {
  AnimationSystem::Add(this);
  if (m_playOnAwake && m_clip) Play();
}

void VideoPlayer::OnDisable() {
  Stop();
  AnimationSystem::Remove(this);
}

void VideoPlayer::OnDestroy() {
  // Stop also works without a worker, so it may follow an earlier OnDisable.
  Stop();
  AnimationSystem::Remove(this);
}

}  // namespace engine
