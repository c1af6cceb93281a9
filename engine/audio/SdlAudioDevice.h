#pragma once
// SdlAudioDevice: an SDL2 audio device (float stereo at OutputSampleRate, converted by SDL to what
// the hardware takes) whose audio thread renders the voices. End events stay in the VoiceEngine
// until the main loop takes them. The driver is SDL's choice unless SDL_AUDIODRIVER names one
// (the tests use "disk").

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceEngine.h"

namespace engine::audio {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens and starts the device; throws InvalidOperationException with SDL's reason on failure.
  static std::unique_ptr<SdlAudioDevice> Open(VoiceEngine& voices);
  ~SdlAudioDevice() override;

  const char* Kind() const noexcept override { return "sdl"; }
  void Advance(float seconds) override { (void)seconds; }
  void Close() override;

  // Output frames rendered by the audio thread so far.
  uint64_t FramesRendered() const noexcept { return m_frames.load(); }
  // Blocks until at least `frames` frames have been rendered or the timeout passed; returns
  // whether they were. For tests that wait on the audio thread.
  bool WaitForFrames(uint64_t frames, std::chrono::milliseconds timeout);
  // The name of the SDL driver in use.
  const char* DriverName() const;

 private:
  explicit SdlAudioDevice(VoiceEngine& voices) : m_voices(voices) {}
  static void Callback(void* self, unsigned char* stream, int bytes);

  VoiceEngine& m_voices;
  uint32_t m_device = 0;
  std::atomic<uint64_t> m_frames{0};
  std::mutex m_waitMutex;
  std::condition_variable m_waitCv;
};

}  // namespace engine::audio
