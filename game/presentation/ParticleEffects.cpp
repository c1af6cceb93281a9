/*
 * Moves live particles by reading them from the system, changing their positions and writing them
 * back. The base class's Update owns that cycle and calls the virtual Move for the positions, so a
 * subclass supplies only the motion. Start must run first, since it finds the particle system that
 * Update uses.
 */
#include "game/presentation/ParticleEffects.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"

namespace game {

engine::Vector3 SlerpUnclamped(const engine::Vector3& a, const engine::Vector3& b, float t) {
  const float la = a.Magnitude(), lb = b.Magnitude();
  // A vector of almost no length has no usable direction, and dividing by its length would blow
  // up.
  if (la < 1e-6f || lb < 1e-6f) return engine::Vector3::LerpUnclamped(a, b, t);
  const engine::Vector3 na = a / la, nb = b / lb;
  // Rounding can push the dot product just past 1, where acos returns NaN.
  const float dot = engine::Mathf::Clamp(engine::Vector3::Dot(na, nb), -1.0f, 1.0f);
  const float theta = std::acos(dot);
  const float length = la + (lb - la) * t;
  // Nearly parallel vectors have a cross product near zero, so there is no axis to turn about.
  if (theta < 1e-5f) return engine::Vector3::LerpUnclamped(a, b, t);
  engine::Vector3 axis = engine::Vector3::Cross(na, nb);
  if (axis.SqrMagnitude() < 1e-12f) {
    // Opposite directions: turn about any axis square to a.
    axis = engine::Vector3::Cross(na, std::fabs(na.x) < 0.9f ? engine::Vector3::Right() : engine::Vector3::Up());
  }
  // For a = (2, 0, 0), b = (0, 4, 0) and t = 0.5, the 90 degree angle gives a 45 degree turn and
  // the length is 3: about (2.12, 2.12, 0).
  const engine::Vector3 dir =
      engine::Quaternion::AngleAxis(theta * t * engine::Mathf::Rad2Deg, engine::Vector3::Normalize(axis)) * na;
  return dir * length;
}

void ParticleEffectBase::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_speed", m_speed);
}

void ParticleEffectBase::Start() { m_system = engine::Ref<engine::ParticleSystem>(GetComponent<engine::ParticleSystem>()); }

void ParticleEffectBase::Update() {
  engine::ParticleSystem* system = m_system.Get();
  if (!system) return;
  // The max with 0 matters: a negative count cast to size_t would ask for a huge buffer.
  m_particles = std::vector<engine::Particle>(static_cast<size_t>(std::max(system->Main().maxParticles, 0)));
  std::vector<engine::Particle> live;
  // Capped by the buffer size so that the copy below stays in bounds.
  const int n = std::min(system->GetParticles(live), static_cast<int>(m_particles.size()));
  std::copy(live.begin(), live.begin() + n, m_particles.begin());
  m_aliveCount = n;
  // On false nothing is written back, though m_aliveCount is already updated.
  if (!Move(m_particles, n, engine::Time::DeltaTime() * m_speed)) return;
  system->SetParticles(m_particles, n);
}

void TargetedParticleEffect::Reflect(engine::Reflector& r) {
  ParticleEffectBase::Reflect(r);
  r.Field("m_target", m_target);
}

bool ParticleHomingEffect::Move(std::vector<engine::Particle>& particles, int count, float k) {
  if (!Target()) return false;
  const engine::Vector3 t = Target()->Position();
  for (int i = 0; i < count; ++i) particles[i].position = particles[i].position + (t - particles[i].position) * k;
  return true;
}

bool ParticleMoveTowardsEffect::Move(std::vector<engine::Particle>& particles, int count, float k) {
  if (!Target()) return false;
  const engine::Vector3 t = Target()->Position();
  // Here k is a distance, not a fraction: speed 5 and a 0.02 s frame move a particle 0.1 units,
  // where the homing effect covers a tenth of the gap.
  for (int i = 0; i < count; ++i) particles[i].position = engine::Vector3::MoveTowards(particles[i].position, t, k);
  return true;
}

bool ParticleSlerpHomingEffect::Move(std::vector<engine::Particle>& particles, int count, float k) {
  if (!Target()) return false;
  const engine::Vector3 t = Target()->Position();
  for (int i = 0; i < count; ++i) particles[i].position = SlerpUnclamped(particles[i].position, t, k);
  return true;
}

bool ParticleChainEffect::Move(std::vector<engine::Particle>& particles, int count, float k) {
  // Ascending order: particle i + 1 has not moved yet when particle i reads it.
  for (int i = 0; i + 1 < count; ++i) particles[i].position = SlerpUnclamped(particles[i].position, particles[i + 1].position, k);
  return true;
}

}  // namespace game
