#pragma once
// ParticleSystem: particles simulated on the CPU after LateUpdate of every frame (scaled time) and
// drawn as camera-facing squares tinted by their colour (unlit; the material's colour tints them).
// The modules the game uses:
//   main      duration, looping, start delay, start lifetime, speed, size (each a constant or a range
//             picked at random per particle), start colour, gravity modifier (times (0, -9.81, 0)),
//             simulation space (local: particles move with the system's transform), play on awake
//             (plays when the object becomes active), max particles;
//   emission  rate over time and bursts (time, count, cycles, interval, probability);
//   shape     sphere (from within the radius, outward), cone (from the base disc of the radius,
//             within the angle around the local +Z axis), box (from within the scale, along +Z);
//   colour over lifetime (gradient keys, linear between), size over lifetime (keys, linear between,
//             multiplying the start size), both by the particle's age over its lifetime.
// Randomness comes from the system's seed (RandomSeed; with UseAutoRandomSeed it is re-drawn
// at every Play), so a seeded system replays the same particles.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class Reflector;

// A constant (min == max) or a value picked uniformly between min and max.
struct ParticleMinMax {
  float min = 0, max = 0;
  ParticleMinMax() = default;
  ParticleMinMax(float constant) : min(constant), max(constant) {}  // NOLINT: implicit, so a plain number serves where a range is asked
  ParticleMinMax(float lo, float hi) : min(lo), max(hi) {}
  void Reflect(Reflector& r);
};

struct ParticleColorKey {
  float time = 0;
  Color color = Color::White();
  void Reflect(Reflector& r);
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Cone = 4, Box = 5 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleBurst {
  float time = 0;
  int count = 30;
  int cycleCount = 1;
  float repeatInterval = 0.01f;
  float probability = 1;
  void Reflect(Reflector& r);
};

struct ParticleMainModule {
  float duration = 5;
  bool loop = true;
  float startDelay = 0;
  ParticleMinMax startLifetime{5};
  ParticleMinMax startSpeed{5};
  ParticleMinMax startSize{1};
  Color startColor = Color::White();
  float gravityModifier = 0;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  bool playOnAwake = true;
  int maxParticles = 1000;
  void Reflect(Reflector& r);
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  void Reflect(Reflector& r);
};

struct ParticleShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1;
  float angle = 25;
  Vector3 scale = Vector3::One();
  void Reflect(Reflector& r);
};

struct ParticleColorOverLifetimeModule {
  bool enabled = false;
  std::vector<ParticleColorKey> keys{{0, Color::White()}, {1, Color::White()}};
  Color Evaluate(float t) const;
  void Reflect(Reflector& r);
};

struct ParticleCurveKey {
  float time = 0;
  float value = 1;
  void Reflect(Reflector& r);
};

struct ParticleSizeOverLifetimeModule {
  bool enabled = false;
  std::vector<ParticleCurveKey> size{{0, 1}, {1, 1}};  // a multiplier, linear between keys
  float Evaluate(float t) const;
  void Reflect(Reflector& r);
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float startSize = 1;
  Color startColor = Color::White();
  uint32_t randomSeed = 0;
  // Age over lifetime, 0 at birth, 1 at death.
  float NormalizedAge() const { return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

class ParticleSystem final : public Renderer {
 public:
  ENGINE_TYPE_NAME(ParticleSystem)
  void Reflect(Reflector& r) override;

  ParticleMainModule& Main() noexcept { return m_main; }
  ParticleEmissionModule& Emission() noexcept { return m_emission; }
  ParticleShapeModule& Shape() noexcept { return m_shape; }
  ParticleColorOverLifetimeModule& ColorOverLifetime() noexcept { return m_colorOverLifetime; }
  ParticleSizeOverLifetimeModule& SizeOverLifetime() noexcept { return m_sizeOverLifetime; }

  uint32_t RandomSeed() const noexcept { return m_randomSeed; }
  // Takes effect at the next Play from the stopped state.
  void SetRandomSeed(uint32_t seed) { m_randomSeed = seed; }
  bool UseAutoRandomSeed() const noexcept { return m_useAutoRandomSeed; }
  void SetUseAutoRandomSeed(bool automatic) { m_useAutoRandomSeed = automatic; }

  // Starts (or resumes) the system; from the stopped state it starts at time 0 with its seed.
  void Play();
  // Pauses the simulation, keeping every particle.
  void Pause();
  // Stops emitting; StopEmittingAndClear also removes the particles.
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes every particle.
  void Clear();
  // Emits count particles now (also while stopped).
  void Emit(int count);
  // Advances the simulation by seconds (the frame does this while it plays).
  void Simulate(float seconds);

  bool IsPlaying() const noexcept { return m_playing && !m_paused; }
  bool IsPaused() const noexcept { return m_paused; }
  bool IsStopped() const noexcept { return !m_playing && m_particles.empty(); }
  bool IsEmitting() const noexcept { return m_playing && m_emitting; }
  // Playing, or particles still alive.
  bool IsAlive() const noexcept { return m_playing || !m_particles.empty(); }
  // Seconds since the system started (within the current loop when looping).
  float Time() const noexcept { return m_time; }
  int ParticleCount() const noexcept { return static_cast<int>(m_particles.size()); }

  // Copies the live particles into out (resized to fit) and returns their count.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles by the first count of particles (at most max particles); those
  // whose remaining lifetime is 0 or less are dropped.
  void SetParticles(const std::vector<Particle>& particles, int count);
  void SetParticles(const std::vector<Particle>& particles) { SetParticles(particles, static_cast<int>(particles.size())); }

  // A particle's current colour and size (start values through the lifetime modules).
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  // A particle's position in world space.
  Vector3 WorldPosition(const Particle& p) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float NextRandom();  // uniform in [0, 1)
  void EmitOne();
  void Restart();

  ParticleMainModule m_main;
  ParticleEmissionModule m_emission;
  ParticleShapeModule m_shape;
  ParticleColorOverLifetimeModule m_colorOverLifetime;
  ParticleSizeOverLifetimeModule m_sizeOverLifetime;
  uint32_t m_randomSeed = 0;
  bool m_useAutoRandomSeed = false;

  std::vector<Particle> m_particles;
  bool m_playing = false;
  bool m_paused = false;
  bool m_emitting = false;
  float m_time = 0;          // in the current loop, after the start delay began
  double m_totalTime = 0;    // since Play
  float m_emitAccumulator = 0;
  std::vector<int> m_burstCyclesDone;
  uint32_t m_rng = 1;
  bool m_seeded = false;
};

}  // namespace engine
