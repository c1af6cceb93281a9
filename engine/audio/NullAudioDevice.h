#pragma once
// NullAudioDevice: no output; every frame advances the voices by the frames that the frame's
// delta covers at OutputSampleRate (fractions carry over), so clip lengths, loops and fades keep
// frame-clock time exactly.

#include <cstdint>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceEngine.h"

namespace engine::audio {

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(VoiceEngine& voices) : m_voices(voices) {}
  const char* Kind() const noexcept override { return "null"; }
  void Advance(float seconds) override;
  void Close() override { m_closed = true; }
  // Output frames advanced so far.
  uint64_t FramesAdvanced() const noexcept { return m_frames; }

 private:
  VoiceEngine& m_voices;
  double m_pending = 0;
  uint64_t m_frames = 0;
  bool m_closed = false;
};

}  // namespace engine::audio
