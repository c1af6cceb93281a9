#pragma once
// Particle behaviours: each pulls the live particles of the particle system on its own game object
// once per frame, by k = frame time x speed.
//   ParticleHomingEffect       p + (T - p) k, unclamped (k above 1 overshoots the target)
//   ParticleMoveTowardsEffect  p moved k toward T, stopping at T
//   ParticleSlerpHomingEffect  unclamped spherical blend of p toward T (as vectors from the origin)
//   ParticleChainEffect        each particle toward its successor's start-of-frame position; the
//                              last live particle stays where it is
// A missing particle system or target: nothing that frame.

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Unclamped spherical interpolation of two vectors: direction by angle, length linearly.
engine::Vector3 SlerpUnclamped(const engine::Vector3& a, const engine::Vector3& b, float t);

class ParticleEffectBase : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;
  float Speed() const noexcept { return m_speed; }
  void SetSpeed(float speed) noexcept { m_speed = speed; }
  int AliveCount() const noexcept { return m_aliveCount; }

  void Start() override;
  void Update() override;

 protected:
  // The new positions of the first count particles; false when the frame is skipped.
  virtual bool Move(std::vector<engine::Particle>& particles, int count, float k) = 0;

 private:
  engine::Ref<engine::ParticleSystem> m_system;
  std::vector<engine::Particle> m_particles;
  float m_speed = 5;
  int m_aliveCount = 0;
};

class TargetedParticleEffect : public ParticleEffectBase {
 public:
  void Reflect(engine::Reflector& r) override;
  engine::Transform* Target() const noexcept { return m_target.Get(); }
  void SetTarget(engine::Transform* target) { m_target = engine::Ref<engine::Transform>(target); }

 private:
  engine::Ref<engine::Transform> m_target;
};

class ParticleHomingEffect final : public TargetedParticleEffect {
 public:
  ENGINE_TYPE_NAME(ParticleHomingEffect)
 protected:
  bool Move(std::vector<engine::Particle>& particles, int count, float k) override;
};

class ParticleMoveTowardsEffect final : public TargetedParticleEffect {
 public:
  ENGINE_TYPE_NAME(ParticleMoveTowardsEffect)
 protected:
  bool Move(std::vector<engine::Particle>& particles, int count, float k) override;
};

class ParticleSlerpHomingEffect final : public TargetedParticleEffect {
 public:
  ENGINE_TYPE_NAME(ParticleSlerpHomingEffect)
 protected:
  bool Move(std::vector<engine::Particle>& particles, int count, float k) override;
};

class ParticleChainEffect final : public ParticleEffectBase {
 public:
  ENGINE_TYPE_NAME(ParticleChainEffect)
 protected:
  bool Move(std::vector<engine::Particle>& particles, int count, float k) override;
};

}  // namespace game
