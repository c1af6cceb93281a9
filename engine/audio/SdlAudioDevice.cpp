/*
 * Lets SDL pull sound from the voice engine: its audio thread calls Callback, which mixes the
 * voices into SDL's buffer, counts the frames and wakes WaitForFrames. Open starts the audio
 * subsystem and then a device; Close undoes both.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstring>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Exceptions.h"

namespace engine::audio {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(VoiceEngine& voices) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw InvalidOperationException(fmt::format("SdlAudioDevice: audio init failed: {}", SDL_GetError()));
  }
  // m_device stays 0 until a device opens, so when the throw below destroys this object, Close
  // does nothing and the subsystem is quit once.
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(voices));
  SDL_AudioSpec want{};
  want.freq = OutputSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = OutputChannels;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->m_device == 0) {
    // Copied first, since quitting the subsystem may change SDL's error text.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw InvalidOperationException(fmt::format("SdlAudioDevice: cannot open a device: {}", reason));
  }
  // SDL opens devices paused; callbacks begin here.
  SDL_PauseAudioDevice(device->m_device, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

void SdlAudioDevice::Close() {
  if (m_device == 0) return;
  // Closing joins the audio thread, so no callback runs after this.
  SDL_CloseAudioDevice(m_device);
  m_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_waitCv.notify_all();
}

const char* SdlAudioDevice::DriverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // Render adds to the buffer, so it must start out silent.
  std::memset(stream, 0, static_cast<size_t>(bytes));
  const int frames = bytes / static_cast<int>(sizeof(float) * OutputChannels);
  device->m_voices.Render(reinterpret_cast<float*>(stream), frames);
  {
    // Counting under the mutex keeps the change from falling between a waiter's test and its
    // sleep, which would lose the wake-up.
    std::lock_guard lock(device->m_waitMutex);
    device->m_frames.fetch_add(static_cast<uint64_t>(frames));
  }
  device->m_waitCv.notify_all();
}

bool SdlAudioDevice::WaitForFrames(uint64_t frames, std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_waitMutex);
  return m_waitCv.wait_for(lock, timeout, [&] { return m_frames.load() >= frames || m_device == 0; }) &&
         m_frames.load() >= frames;
}

}  // namespace engine::audio
