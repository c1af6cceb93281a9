/*
 * Mixes voices into stereo output and manages their lives in reusable slots. Start takes a freed
 * slot or appends one and packs slot and generation into an id, which later calls resolve through
 * Find. Render moves voices on, and queues an event for each one it ends before freeing its slot;
 * TakeEvents hands that queue over. One mutex guards slots and queue; Find and Free expect it to
 * be held already.
 */
#include "engine/audio/VoiceEngine.h"

#include <cmath>

#include "engine/audio/AudioFormat.h"

namespace engine::audio {

namespace {
// The low half holds the slot index plus one, so slot 0 never yields NoVoice. Generation 3 in slot
// 4 is (3 << 32) | 5.
uint32_t IndexOf(VoiceId id) { return static_cast<uint32_t>(id & 0xffffffffu) - 1; }
uint32_t GenerationOf(VoiceId id) { return static_cast<uint32_t>(id >> 32); }
}  // namespace

VoiceId VoiceEngine::Start(const VoiceStart& start) {
  std::lock_guard lock(m_mutex);
  uint32_t index;
  if (!m_free.empty()) {
    index = m_free.back();
    m_free.pop_back();
  } else {
    index = static_cast<uint32_t>(m_voices.size());
    m_voices.emplace_back();
  }
  Voice& v = m_voices[index];
  // Read before the reset below, which would put the generation back to 0 and let stale ids match
  // again.
  const uint32_t generation = v.generation + 1;
  v = Voice{};
  v.frames = start.frames;
  v.groupGain = start.groupGain;
  // NaN fails this test as well and becomes 1, so a position only moves forward between wraps.
  v.pitch = start.pitch > 0 ? start.pitch : 1.0f;
  v.volume = start.volume;
  v.loop = start.loop;
  v.generation = generation;
  v.active = true;
  ++m_active;
  return (static_cast<VoiceId>(generation) << 32) | (index + 1);
}

VoiceEngine::Voice* VoiceEngine::Find(VoiceId id) {
  if (id == NoVoice) return nullptr;
  const uint32_t index = IndexOf(id);
  if (index >= m_voices.size()) return nullptr;
  Voice& v = m_voices[index];
  // Both tests are needed: a freed slot keeps its generation until the next Start, and a reused
  // slot is active under a newer one.
  return v.active && v.generation == GenerationOf(id) ? &v : nullptr;
}

const VoiceEngine::Voice* VoiceEngine::Find(VoiceId id) const { return const_cast<VoiceEngine*>(this)->Find(id); }

void VoiceEngine::Free(uint32_t index) {
  Voice& v = m_voices[index];
  v.active = false;
  // Releases the voice's share of the samples now instead of when the slot is reused.
  v.frames.reset();
  v.groupGain.reset();
  m_free.push_back(index);
  --m_active;
}

void VoiceEngine::SetPaused(VoiceId id, bool paused) {
  std::lock_guard lock(m_mutex);
  if (Voice* v = Find(id)) v->paused = paused;
}

void VoiceEngine::SetVolumeFactor(VoiceId id, float factor) {
  std::lock_guard lock(m_mutex);
  if (Voice* v = Find(id)) v->factor = factor;
}

bool VoiceEngine::Stop(VoiceId id, float fadeSeconds) {
  std::lock_guard lock(m_mutex);
  Voice* v = Find(id);
  if (!v) return false;
  // Rounded to whole frames: at 48 kHz, 0.5 s gives 24000, and a time below half a frame gives 0
  // and stops at once.
  const int fadeFrames = static_cast<int>(std::lround(static_cast<double>(fadeSeconds) * OutputSampleRate));
  if (fadeFrames <= 0) {
    Free(IndexOf(id));
  } else if (v->fadeTotal == 0 || fadeFrames < v->fadeRemaining) {
    // A second fading stop never lengthens a fade already running.
    v->fadeTotal = fadeFrames;
    v->fadeRemaining = fadeFrames;
  }
  return true;
}

VoiceState VoiceEngine::State(VoiceId id) const {
  std::lock_guard lock(m_mutex);
  const Voice* v = Find(id);
  if (!v) return VoiceState::Stopped;
  return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

int VoiceEngine::ActiveCount() const {
  std::lock_guard lock(m_mutex);
  return m_active;
}

void VoiceEngine::Render(float* out, int frames) {
  std::lock_guard lock(m_mutex);
  for (uint32_t index = 0; index < m_voices.size(); ++index) {
    Voice& v = m_voices[index];
    if (!v.active) continue;
    if (v.paused) {
      // Silent and held in place, but a fade-out stop still runs its time and ends the voice.
      if (v.fadeTotal > 0) {
        // Takes the smaller of the two so the count stops at 0: with 300 frames left and a buffer
        // of 1024, it takes 300 and the voice ends.
        v.fadeRemaining -= v.fadeRemaining < frames ? v.fadeRemaining : frames;
        if (v.fadeRemaining <= 0) {
          m_events.push_back(VoiceEvent{(static_cast<VoiceId>(v.generation) << 32) | (index + 1), false});
          Free(index);
        }
      }
      continue;
    }
    const std::vector<float>& data = *v.frames;
    const int64_t length = static_cast<int64_t>(data.size() / OutputChannels);
    if (length == 0 && v.loop) continue;  // an empty looping clip is silent forever
    // Read once per voice and call, so a group gain changed meanwhile is heard from the next
    // Render on.
    const float baseGain = v.volume * v.factor * (v.groupGain ? v.groupGain->load(std::memory_order_relaxed) : 1.0f);
    bool ended = false;
    bool natural = false;
    int todo = frames;
    // A fading voice uses the sample loop even without output, because its fade is counted there
    // frame by frame.
    if (!out && v.fadeTotal == 0) {
      // Advancing without output: the same end and wrap as the sample loop, in one step.
      v.position += static_cast<double>(v.pitch) * frames;
      if (v.position >= static_cast<double>(length)) {
        if (v.loop) {
          // With length 1000, position 900 and 800 frames at pitch 1, the position reaches 1700
          // and wraps to 700.
          v.position = std::fmod(v.position, static_cast<double>(length));
        } else {
          ended = natural = true;
        }
      }
      todo = 0;
    }
    for (int f = 0; f < todo; ++f) {
      if (v.position >= static_cast<double>(length)) {
        if (!v.loop) {
          ended = natural = true;
          break;
        }
        // The remainder keeps the fraction of the position and also copes with a pitch that steps
        // over the whole clip more than once.
        v.position = std::fmod(v.position, static_cast<double>(length));
      }
      float gain = baseGain;
      if (v.fadeTotal > 0) {
        if (v.fadeRemaining <= 0) {
          ended = true;
          break;
        }
        // Applied before the decrement, so a fade of 4 frames plays at 1, 0.75, 0.5 and 0.25 of
        // the gain.
        gain *= static_cast<float>(v.fadeRemaining) / static_cast<float>(v.fadeTotal);
        --v.fadeRemaining;
      }
      if (out) {
        const int64_t i0 = static_cast<int64_t>(v.position);
        // The second frame to blend: position 2.25 mixes 0.75 of frame 2 with 0.25 of frame 3. The
        // last frame blends into frame 0 when looping, and with itself otherwise, so no read
        // passes the end.
        const int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
        const float t = static_cast<float>(v.position - static_cast<double>(i0));
        const float l = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * t;
        const float r = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * t;
        out[2 * f] += l * gain;
        out[2 * f + 1] += r * gain;
      }
      v.position += v.pitch;
    }
    // A voice whose last frame was just played ends now rather than one buffer later.
    if (!ended && !v.loop && v.position >= static_cast<double>(length)) ended = natural = true;
    // Tested after the clip's end, so a voice that reaches both on the same frame is reported as a
    // natural end.
    if (!ended && v.fadeTotal > 0 && v.fadeRemaining <= 0) ended = true;
    if (ended) {
      m_events.push_back(VoiceEvent{(static_cast<VoiceId>(v.generation) << 32) | (index + 1), natural});
      Free(index);
    }
  }
}

void VoiceEngine::TakeEvents(std::vector<VoiceEvent>& into) {
  into.clear();
  std::lock_guard lock(m_mutex);
  // The swap leaves the caller's emptied vector here, so its storage is used again for later
  // events.
  into.swap(m_events);
}

void VoiceEngine::StopAll() {
  std::lock_guard lock(m_mutex);
  for (uint32_t index = 0; index < m_voices.size(); ++index) {
    if (m_voices[index].active) Free(index);
  }
  // Drops ends not yet taken too, so the next TakeEvents reports nothing from before this call.
  m_events.clear();
}

}  // namespace engine::audio
