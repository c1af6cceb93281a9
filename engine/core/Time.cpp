/*
 * Free functions over a frame clock that the engine owns. Reads and setters go through one helper
 * that picks the current engine's clock, or an idle one when no engine exists. The realtime
 * reading bypasses both and measures a steady clock from a stored start point.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"

namespace engine {
namespace {
Engine::Clock g_idleClock;  // read outside play
std::chrono::steady_clock::time_point g_realtimeStart = std::chrono::steady_clock::now();

// Looked up on every call, so a value set while no engine is current stays in the idle clock.
Engine::Clock& Clock() {
  Engine* e = Engine::Current();
  return e ? e->FrameClock() : g_idleClock;
}
}  // namespace

namespace detail {
// Moves the zero point of RealtimeSinceStartup, which until then counts from static
// initialisation.
void NoteRealtimeStart() { g_realtimeStart = std::chrono::steady_clock::now(); }
}  // namespace detail

namespace Time {

float Time() {
  const auto& c = Clock();
  return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float DeltaTime() {
  const auto& c = Clock();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float TimeSinceLevelLoad() {
  const auto& c = Clock();
  // With time 12.5 and levelLoadTime 10 this gives 2.5; the cast to float comes after the
  // subtraction.
  return static_cast<float>((c.inFixedStep ? c.fixedTime : c.time) - c.levelLoadTime);
}
float UnscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
int FrameCount() { return Clock().frameCount; }
float TimeScale() { return Clock().timeScale; }
void SetTimeScale(float scale) {
  // Written as a negated test so that NaN, which fails every comparison, is rejected too.
  if (!(scale >= 0)) throw ArgumentOutOfRangeException("Time scale must be zero or positive");
  Clock().timeScale = scale;
}
float FixedDeltaTime() { return Clock().fixedDeltaTime; }
void SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0)) throw ArgumentOutOfRangeException("Fixed delta time must be positive");
  Clock().fixedDeltaTime = seconds;
}
float FixedTime() { return static_cast<float>(Clock().fixedTime); }
float MaximumDeltaTime() { return Clock().maximumDeltaTime; }
void SetMaximumDeltaTime(float seconds) {
  if (!(seconds > 0)) throw ArgumentOutOfRangeException("Maximum delta time must be positive");
  Clock().maximumDeltaTime = seconds;
}
bool InFixedTimeStep() { return Clock().inFixedStep; }
double RealtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_realtimeStart).count();
}

}  // namespace Time
}  // namespace engine
