#pragma once
// VoiceEngine: the voice logic every output device runs. A voice plays a clip's decoded frames
// with a volume, a pitch (playback rate), looping, pause and a timed linear fade-out, routed to a
// mixer group's gain. Render advances every voice by a number of output frames and, when given a
// buffer, adds their samples to it; the null device advances without a buffer on the frame
// clock, the SDL device renders on its audio thread. Voices that end by themselves (a natural
// end, or the end of a fade-out) are reported as events that the main loop takes; a stop without
// fade ends the voice at once and reports nothing. Every call is thread-safe.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::audio {

// A voice id: slot index and generation, so a stale id is recognised, never reused. 0 is none.
using VoiceId = uint64_t;
constexpr VoiceId NoVoice = 0;

enum class VoiceState { Playing, Paused, Stopped };

// How a voice starts.
struct VoiceStart {
  std::shared_ptr<const std::vector<float>> frames;     // interleaved stereo at OutputSampleRate
  float volume = 1.0f;                                  // the voice's own volume
  float pitch = 1.0f;                                   // playback rate; at or below 0 counts as 1
  bool loop = false;                                    // a looping voice never ends by itself
  std::shared_ptr<const std::atomic<float>> groupGain;  // mixer group gain; null is unity
};

// A voice that ended without a stop call from the main thread.
struct VoiceEvent {
  VoiceId id = NoVoice;
  bool natural = false;  // true: reached the clip's end; false: a fade-out finished
};

class VoiceEngine {
 public:
  VoiceEngine() = default;
  VoiceEngine(const VoiceEngine&) = delete;
  VoiceEngine& operator=(const VoiceEngine&) = delete;

  // Starts a voice playing; returns its id.
  VoiceId Start(const VoiceStart& start);
  // Pauses or resumes a voice; stale ids are ignored. A paused voice is silent and holds its place,
  // but a fade-out stop still runs out in the same time and ends it (as a playing one would).
  void SetPaused(VoiceId id, bool paused);
  // Sets the extra volume factor applied on top of the voice's own volume (1 at start).
  void SetVolumeFactor(VoiceId id, float factor);
  // Stops a voice: at once when fadeSeconds <= 0 (no event), otherwise by a linear fade-out that
  // ends with an event. Returns true when the voice was active (a fading voice counts).
  bool Stop(VoiceId id, float fadeSeconds);
  // Playing, paused, or Stopped (ended, stopped, or a stale id). A fading voice is still playing.
  VoiceState State(VoiceId id) const;
  // Number of voices not yet stopped.
  int ActiveCount() const;

  // Advances every playing voice by frames output frames; when out is not null, adds their
  // samples (interleaved stereo) to out.
  void Render(float* out, int frames);
  // Moves the events since the last call into `into` (cleared first).
  void TakeEvents(std::vector<VoiceEvent>& into);
  // Stops every voice at once, without events.
  void StopAll();

 private:
  struct Voice {
    std::shared_ptr<const std::vector<float>> frames;
    std::shared_ptr<const std::atomic<float>> groupGain;
    double position = 0;
    float pitch = 1;
    float volume = 1;
    float factor = 1;
    int fadeTotal = 0;      // frames of the fade-out, 0 while not fading
    int fadeRemaining = 0;  // frames left of the fade-out
    uint32_t generation = 0;
    bool loop = false;
    bool paused = false;
    bool active = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void Free(uint32_t index);

  mutable std::mutex m_mutex;
  std::vector<Voice> m_voices;
  std::vector<uint32_t> m_free;
  std::vector<VoiceEvent> m_events;
  int m_active = 0;
};

}  // namespace engine::audio
