#pragma once
// AudioDevice: where the voices of a VoiceEngine are heard. The null device advances them on the
// frame clock (headless runs and tests); the SDL device mixes them on SDL's audio thread.

namespace engine::audio {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A short name for logs ("null", "sdl").
  virtual const char* Kind() const noexcept = 0;
  // Called once per frame on the main thread with the unscaled frame delta in seconds.
  virtual void Advance(float seconds) = 0;
  // Stops output; later calls to Advance do nothing. Safe to call twice.
  virtual void Close() = 0;
};

}  // namespace engine::audio
