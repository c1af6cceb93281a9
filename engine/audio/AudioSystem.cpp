/*
 * Keeps one audio runtime in globals and ties it to an engine by generation number. GetOrNull
 * builds it, opens the device and registers both the frame update and the shutdown hook. Each
 * frame the device advances first, then the voices' events go to the handlers. At shutdown the
 * hook marks the generation as closed before tearing the runtime down, so that engine cannot get a
 * second one.
 */
#include "engine/audio/AudioSystem.h"

#include <fmt/format.h>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::audio {

namespace {
DeviceKind g_preferred = DeviceKind::Null;
std::unique_ptr<AudioSystem> g_system;
uint64_t g_generation = 0;     // the engine g_system belongs to
uint64_t g_closedGeneration = 0;  // the engine whose shutdown already closed audio
}  // namespace

void AudioSystem::SetDeviceKind(DeviceKind kind) { g_preferred = kind; }
DeviceKind AudioSystem::PreferredDeviceKind() { return g_preferred; }

AudioSystem* AudioSystem::TryGet() {
  Engine* engine = Engine::Current();
  // A runtime left by an earlier engine counts as absent.
  if (!engine || !g_system || g_generation != engine->Generation()) return nullptr;
  return g_system.get();
}

AudioSystem* AudioSystem::GetOrNull() {
  Engine* engine = Engine::Current();
  if (!engine || engine->Generation() == g_closedGeneration) return nullptr;
  if (AudioSystem* existing = TryGet()) return existing;
  // A runtime left from an engine that ended without its hook running is dropped here.
  g_system.reset();
  std::unique_ptr<AudioSystem> system(new AudioSystem());
  system->m_kind = g_preferred;
  if (g_preferred == DeviceKind::Sdl) {
    try {
      system->m_device = SdlAudioDevice::Open(system->m_voices);
    } catch (const std::exception& e) {
      Log::Warning(fmt::format("Audio: {}; sound continues on the null device", e.what()));
      system->m_kind = DeviceKind::Null;
    }
  }
  // Also reached when opening SDL threw, since m_device is then still null.
  if (!system->m_device) system->m_device = std::make_unique<NullAudioDevice>(system->m_voices);
  g_system = std::move(system);
  g_generation = engine->Generation();
  const uint64_t generation = g_generation;
  // Looks the runtime up on each call instead of capturing a pointer, so the callback does nothing
  // once the runtime is gone.
  const int updateId = engine->Loop().Add(LoopPhase::Update, UpdateOrder, [] {
    if (AudioSystem* s = TryGet()) s->Update();
  });
  engine->AddShutdownHook([engine, updateId, generation] {
    engine->Loop().Remove(updateId);
    // Set before Shutdown runs, so a shutdown step that calls GetOrNull gets null. TryGet can
    // still reach the runtime at that point.
    g_closedGeneration = generation;
    // The global may already hold a newer engine's runtime, which this hook must leave alone.
    if (g_system && g_generation == generation) {
      g_system->Shutdown();
      g_system.reset();
    }
  });
  return g_system.get();
}

AudioSystem& AudioSystem::Get() {
  AudioSystem* system = GetOrNull();
  if (!system) throw InvalidOperationException("Audio: no running engine (or it is shutting down)");
  return *system;
}

AudioSystem::~AudioSystem() {
  // Often the second Close after Shutdown, which the device contract allows. The device is
  // declared after the voices and so is destroyed before them.
  if (m_device) m_device->Close();
}

void AudioSystem::AddEventHandler(EventHandler handler) { m_handlers.push_back(std::move(handler)); }
void AudioSystem::AddShutdownStep(std::function<void()> step) { m_shutdownSteps.push_back(std::move(step)); }

void AudioSystem::Update() {
  // Advancing first lets events raised by this step reach the handlers in the same frame.
  m_device->Advance(Time::UnscaledDeltaTime());
  m_voices.TakeEvents(m_events);
  if (m_events.empty()) return;
  for (size_t i = 0; i < m_handlers.size(); ++i) m_handlers[i](m_events);
}

void AudioSystem::Shutdown() {
  // Steps run while the voices and the device are still open, and one that throws a std::exception
  // does not keep the others from running.
  for (auto it = m_shutdownSteps.rbegin(); it != m_shutdownSteps.rend(); ++it) {
    try {
      (*it)();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  m_shutdownSteps.clear();
  m_voices.StopAll();
  m_device->Close();
}

}  // namespace engine::audio
