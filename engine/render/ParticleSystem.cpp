/*
 * Emits, ages and reads out CPU particles. Enabled systems join one list per play, and SimulateAll
 * steps each live, unpaused one once a frame. Simulate first ages and moves the existing
 * particles, then advances the clock and turns the emission rate and the bursts into EmitOne
 * calls. Restart prepares the seed, clock and burst counters that those steps use. The drawing
 * side reads particles through GetParticles, CurrentColor, CurrentSize and WorldPosition without
 * changing them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr Vector3 Gravity{0, -9.81f, 0};

// The enabled systems of the running play, simulated after LateUpdate.
struct Simulation {
  uint64_t generation = 0;
  std::vector<ParticleSystem*> systems;
  std::vector<Ref<ParticleSystem>> snapshot;
};

Simulation& Sim() {
  static Simulation s;
  return s;
}

void SimulateAll() {
  Simulation& s = Sim();
  // The loop runs over a copy, so a change to the list cannot invalidate it; the find below skips
  // a system that has left since the copy was made.
  s.snapshot.assign(s.systems.begin(), s.systems.end());
  const float dt = Time::DeltaTime();
  for (Ref<ParticleSystem>& p : s.snapshot) {
    if (p && std::find(s.systems.begin(), s.systems.end(), p.Raw()) != s.systems.end() && p->IsAlive() &&
        !p->IsPaused()) {
      p->Simulate(dt);
    }
  }
  // Drops the references now instead of holding them until the next frame; the vector keeps its
  // capacity.
  s.snapshot.clear();
}

void Join(ParticleSystem* system) {
  Simulation& s = Sim();
  Engine* engine = Engine::Current();
  if (!engine) return;
  // A new generation means a new play, so the old pointers go and the callback is added once.
  // Adding it at every Join would step all systems several times a frame.
  if (s.generation != engine->Generation()) {
    s.generation = engine->Generation();
    s.systems.clear();
    engine->Loop().Add(LoopPhase::PostLateUpdate, LoopOrder::Continuations - 10, &SimulateAll);
    engine->AddShutdownHook([] { Sim().systems.clear(); });
  }
  if (std::find(s.systems.begin(), s.systems.end(), system) == s.systems.end()) s.systems.push_back(system);
}

// With r in [0, 1), a range of 2 to 6 and r = 0.25 give 3.
float Pick(const ParticleMinMax& v, float r) { return v.min + (v.max - v.min) * r; }

}  // namespace

void ParticleMinMax::Reflect(Reflector& r) {
  r.Field("min", min);
  r.Field("max", max);
}

void ParticleColorKey::Reflect(Reflector& r) {
  r.Field("time", time);
  r.Field("color", color);
}

void ParticleCurveKey::Reflect(Reflector& r) {
  r.Field("time", time);
  r.Field("value", value);
}

void ParticleBurst::Reflect(Reflector& r) {
  r.Field("time", time);
  r.Field("count", count);
  r.Field("cycleCount", cycleCount);
  r.Field("repeatInterval", repeatInterval);
  r.Field("probability", probability);
}

void ParticleMainModule::Reflect(Reflector& r) {
  r.Field("duration", duration);
  r.Field("loop", loop);
  r.Field("startDelay", startDelay);
  r.Field("startLifetime", startLifetime);
  r.Field("startSpeed", startSpeed);
  r.Field("startSize", startSize);
  r.Field("startColor", startColor);
  r.Field("gravityModifier", gravityModifier);
  r.Field("simulationSpace", simulationSpace);
  r.Field("playOnAwake", playOnAwake);
  r.Field("maxParticles", maxParticles);
}

void ParticleEmissionModule::Reflect(Reflector& r) {
  r.Field("enabled", enabled);
  r.Field("rateOverTime", rateOverTime);
  r.Field("bursts", bursts);
}

void ParticleShapeModule::Reflect(Reflector& r) {
  r.Field("enabled", enabled);
  r.Field("shapeType", shapeType);
  r.Field("radius", radius);
  r.Field("angle", angle);
  r.Field("scale", scale);
}

void ParticleColorOverLifetimeModule::Reflect(Reflector& r) {
  r.Field("enabled", enabled);
  r.Field("keys", keys);
}

// Finds the first key at or after t and blends from the key before it, so keys must be in
// ascending time. With keys at 0.2 and 0.6, t = 0.3 lies a quarter of the way. Outside the keys
// the end colours hold; no keys give white.
Color ParticleColorOverLifetimeModule::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].time) / span : 1.0f);
    }
  }
  return keys.back().color;
}

void ParticleSizeOverLifetimeModule::Reflect(Reflector& r) {
  r.Field("enabled", enabled);
  r.Field("size", size);
}

// Same lookup as for colours. Keys (0, 1) and (1, 0) give 0.25 at t = 0.75; an empty curve gives
// 1, which leaves the start size alone.
float ParticleSizeOverLifetimeModule::Evaluate(float t) const {
  if (size.empty()) return 1;
  if (t <= size.front().time) return size.front().value;
  for (size_t i = 1; i < size.size(); ++i) {
    if (t <= size[i].time) {
      const float span = size[i].time - size[i - 1].time;
      return Mathf::Lerp(size[i - 1].value, size[i].value, span > 0 ? (t - size[i - 1].time) / span : 1.0f);
    }
  }
  return size.back().value;
}

void ParticleSystem::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("m_main", m_main);
  r.Field("m_emission", m_emission);
  r.Field("m_shape", m_shape);
  r.Field("m_colorOverLifetime", m_colorOverLifetime);
  r.Field("m_sizeOverLifetime", m_sizeOverLifetime);
  r.Field("m_randomSeed", m_randomSeed);
  r.Field("m_useAutoRandomSeed", m_useAutoRandomSeed);
}

// Joins even when playOnAwake is off, so particles from a later Emit are still stepped. With
// playOnAwake on, enabling also resumes a paused system.
void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  Join(this);
  if (m_main.playOnAwake) Play();
}

// Only leaves the list: particles and play state stay, so the system freezes and carries on when
// enabled again.
void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  std::erase(Sim().systems, this);
}

float ParticleSystem::NextRandom() {
  // xorshift32: small, and the same sequence for the same seed everywhere.
  m_rng ^= m_rng << 13;
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // The top 24 bits fit a float exactly, so the largest result stays just below 1.
  return static_cast<float>(m_rng >> 8) / 16777216.0f;
}

void ParticleSystem::Restart() {
  // The drawn seed is stored, so RandomSeed reports the one in use.
  if (m_useAutoRandomSeed) m_randomSeed = static_cast<uint32_t>(Random::Range(0, 0x7fffffff));
  m_seeded = true;
  m_rng = m_randomSeed * 2654435761u + 1u;
  // A zero state would stay zero through every xorshift step, so it is replaced.
  if (m_rng == 0) m_rng = 1;
  m_time = 0;
  m_totalTime = 0;
  m_emitAccumulator = 0;
  m_burstCyclesDone.assign(m_emission.bursts.size(), 0);
}

// Resumes when paused and does nothing when already playing. If particles remain from an earlier
// run, the clock and random sequence continue; Restart runs only when none are left.
void ParticleSystem::Play() {
  if (m_paused) {
    m_paused = false;
    return;
  }
  if (m_playing) return;
  if (m_particles.empty()) Restart();
  m_playing = true;
  m_emitting = true;
  Join(this);
}

void ParticleSystem::Pause() {
  // Pausing a dead system would make the next Play merely unpause it instead of starting it.
  if (IsAlive()) m_paused = true;
}

// After StopEmitting the remaining particles keep the system alive, so SimulateAll goes on ageing
// them until they die.
void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  m_playing = false;
  m_emitting = false;
  m_paused = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Emit(int count) {
  // Seeds a system that has never played; later calls continue the same sequence.
  if (!m_seeded) Restart();
  for (int i = 0; i < count; ++i) EmitOne();
}

// The order of the random draws is part of the result: shape, lifetime, size, then speed. An extra
// draw would shift all later values for a given seed.
void ParticleSystem::EmitOne() {
  if (static_cast<int>(m_particles.size()) >= m_main.maxParticles) return;
  Particle p;
  p.randomSeed = m_rng;
  Vector3 position = Vector3::Zero();
  Vector3 direction = Vector3::Forward();
  if (m_shape.enabled) {
    switch (m_shape.shapeType) {
      case ParticleSystemShapeType::Sphere: {
        // A uniform direction, a uniform point within the ball.
        const float z = NextRandom() * 2 - 1;
        const float a = NextRandom() * 2 * Mathf::PI;
        // The radius of the unit sphere's slice at height z: z = 0.6 gives 0.8.
        const float s = std::sqrt(std::max(0.0f, 1 - z * z));
        direction = {s * std::cos(a), s * std::sin(a), z};
        // Volume grows with the cube of the radius, so the cube root keeps the density even: a
        // draw of 0.125 lands at half the radius.
        position = direction * (m_shape.radius * std::cbrt(NextRandom()));
        break;
      }
      case ParticleSystemShapeType::Cone: {
        const float a = NextRandom() * 2 * Mathf::PI;
        // Area grows with the square of the radius, hence the root: a draw of 0.25 lands halfway
        // out.
        const float d = std::sqrt(NextRandom());
        const Vector3 radial{std::cos(a) * d, std::sin(a) * d, 0};
        position = radial * m_shape.radius;
        // Tilted outward in proportion to the distance from the axis, up to the cone's angle.
        const float tilt = std::tan(Mathf::Clamp(m_shape.angle, 0.0f, 89.9f) * Mathf::Deg2Rad) * d;
        // Dividing by d makes the radial part a unit vector, and the floor avoids dividing by zero
        // on the axis. At 25 degrees and d = 0.5 the slope is about 0.233, a tilt of some 13
        // degrees.
        direction = Vector3::Normalize(Vector3{radial.x * tilt / std::max(d, 1e-6f), radial.y * tilt / std::max(d, 1e-6f), 1});
        break;
      }
      case ParticleSystemShapeType::Box:
        position = {(NextRandom() - 0.5f) * m_shape.scale.x, (NextRandom() - 0.5f) * m_shape.scale.y,
                    (NextRandom() - 0.5f) * m_shape.scale.z};
        direction = Vector3::Forward();
        break;
    }
  }
  p.startLifetime = p.remainingLifetime = std::max(0.0f, Pick(m_main.startLifetime, NextRandom()));
  p.startSize = Pick(m_main.startSize, NextRandom());
  p.startColor = m_main.startColor;
  const float speed = Pick(m_main.startSpeed, NextRandom());
  p.position = position;
  p.velocity = direction * speed;
  // World particles are converted once, at birth, so later moves of the transform leave them
  // behind. Local ones are converted when read, in WorldPosition.
  if (m_main.simulationSpace == ParticleSystemSimulationSpace::World) {
    const Transform* t = GetTransform();
    p.position = t->TransformPoint(position);
    p.velocity = t->TransformDirection(p.velocity);
  }
  if (p.remainingLifetime > 0) m_particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Age, move and drop the particles that were alive before this step.
  const Vector3 gravity = Gravity * m_main.gravityModifier;
  // Gravity is a world direction, so local particles need it turned into their own space, afresh
  // each step as the object may rotate.
  const Vector3 localGravity = m_main.simulationSpace == ParticleSystemSimulationSpace::Local
                                   ? GetTransform()->InverseTransformDirection(gravity)
                                   : gravity;
  for (Particle& p : m_particles) {
    p.remainingLifetime -= seconds;
    p.velocity += localGravity * seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!m_playing || !m_emitting) return;

  m_totalTime += seconds;
  const double active = m_totalTime - m_main.startDelay;
  if (active <= 0) return;
  const float previous = m_time;
  float now = previous + seconds;
  if (m_emission.enabled) {
    // Only time after the start delay counts: with a delay of 2, a step from 1.9 to 2.1 adds 0.1
    // seconds. Fractions carry over, so rate 10 at 0.016 seconds a step emits first on the seventh
    // step.
    m_emitAccumulator += m_emission.rateOverTime * std::min(seconds, static_cast<float>(active));
    while (m_emitAccumulator >= 1) {
      m_emitAccumulator -= 1;
      EmitOne();
    }
    for (size_t b = 0; b < m_emission.bursts.size(); ++b) {
      const ParticleBurst& burst = m_emission.bursts[b];
      int& done = m_burstCyclesDone[b];
      while (done < std::max(1, burst.cycleCount)) {
        // Time 1, interval 0.5 and three cycles fire at 1, 1.5 and 2; one long step fires all that
        // it covers.
        const float at = burst.time + static_cast<float>(done) * std::max(burst.repeatInterval, 0.0001f);
        if (at > now || at > m_main.duration) break;
        // Counted before the probability roll, so a failed roll uses the cycle up instead of being
        // retried next step.
        ++done;
        if (burst.probability < 1 && NextRandom() >= burst.probability) continue;
        for (int i = 0; i < burst.count; ++i) EmitOne();
      }
    }
  }
  if (now >= m_main.duration) {
    if (m_main.loop && m_main.duration > 0) {
      // Keeps the overshoot: with a duration of 5, 5.02 becomes 0.02. A zero duration takes the
      // other branch, since fmod by zero is not a number.
      now = std::fmod(now, m_main.duration);
      std::fill(m_burstCyclesDone.begin(), m_burstCyclesDone.end(), 0);
    } else {
      now = m_main.duration;
      m_emitting = false;
      m_playing = false;
    }
  }
  m_time = now;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out.assign(m_particles.begin(), m_particles.end());
  return static_cast<int>(m_particles.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
  // A negative or too large count is clamped, so the loop stays within the given vector.
  count = std::clamp(count, 0, static_cast<int>(particles.size()));
  m_particles.clear();
  for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_main.maxParticles; ++i) {
    if (particles[static_cast<size_t>(i)].remainingLifetime > 0) m_particles.push_back(particles[static_cast<size_t>(i)]);
  }
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color c = p.startColor;
  if (m_colorOverLifetime.enabled) c = c * m_colorOverLifetime.Evaluate(p.NormalizedAge());
  return c;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  return m_sizeOverLifetime.enabled ? p.startSize * m_sizeOverLifetime.Evaluate(p.NormalizedAge()) : p.startSize;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return m_main.simulationSpace == ParticleSystemSimulationSpace::Local ? GetTransform()->TransformPoint(p.position)
                                                                        : p.position;
}

}  // namespace engine
