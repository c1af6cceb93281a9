#pragma once
// AudioSystem: the running engine's audio runtime, made on first use: one VoiceEngine, the output
// device, and the per-frame audio update (registered in the player loop at the Update phase,
// after the scripts' Update) that advances the device and hands the voices' end events to the
// handlers (the cue kit). An engine shutdown hook stops every voice and closes the device; after
// it, TryGet answers null for that engine, so late teardown (components destroyed with their
// scenes) never reopens a device.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceEngine.h"

namespace engine::audio {

enum class DeviceKind { Null, Sdl };

class AudioSystem {
 public:
  using EventHandler = std::function<void(const std::vector<VoiceEvent>& events)>;

  // Order of the audio update within the Update phase: after the scripts.
  static constexpr int UpdateOrder = 300;

  // The device the next runtime opens: Null by default; the desktop backend picks Sdl. When the
  // SDL device cannot open, the runtime logs the reason and falls back to the null device.
  static void SetDeviceKind(DeviceKind kind);
  static DeviceKind PreferredDeviceKind();

  // The running engine's runtime, made now when needed; throws InvalidOperationException outside
  // play or after the engine's shutdown began.
  static AudioSystem& Get();
  // The running engine's runtime when it exists and is open; never makes one.
  static AudioSystem* TryGet();
  // The runtime, made when needed; null outside play or after shutdown began.
  static AudioSystem* GetOrNull();

  VoiceEngine& Voices() noexcept { return m_voices; }
  AudioDevice& Device() noexcept { return *m_device; }
  DeviceKind ActiveDeviceKind() const noexcept { return m_kind; }

  // Adds a handler of each frame's end events (main thread, in the audio update).
  void AddEventHandler(EventHandler handler);
  // Adds work run by the shutdown hook before the device closes (newest first).
  void AddShutdownStep(std::function<void()> step);

  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem();

 private:
  AudioSystem() = default;
  void Update();
  void Shutdown();

  VoiceEngine m_voices;
  std::unique_ptr<AudioDevice> m_device;
  DeviceKind m_kind = DeviceKind::Null;
  std::vector<EventHandler> m_handlers;
  std::vector<std::function<void()>> m_shutdownSteps;
  std::vector<VoiceEvent> m_events;
};

}  // namespace engine::audio
