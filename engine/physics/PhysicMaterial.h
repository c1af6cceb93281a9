#pragma once
// PhysicMaterial: how a collider's surface rubs and bounces. Colliders without one use the default
// surface: friction 0.6, bounciness 0, both combined by averaging.

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// How the values of the two touching surfaces combine (the one with the larger value wins:
// Average < Minimum < Multiply < Maximum).
enum class PhysicMaterialCombine : int32_t { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

class PhysicMaterial final : public Object {
 public:
  PhysicMaterial() = default;
  ENGINE_TYPE_NAME(PhysicMaterial)
  void Reflect(Reflector& r) override;

  // Friction while sliding, 0 (ice) and up; negative or non-finite values are clamped to 0 with a warning.
  float DynamicFriction() const noexcept { return m_dynamicFriction; }
  void SetDynamicFriction(float value);
  // Friction at rest; kept for authored data: the solver has one coefficient, the dynamic friction.
  float StaticFriction() const noexcept { return m_staticFriction; }
  void SetStaticFriction(float value);
  // 0 (no bounce) to 1 (no energy lost); clamped into [0, 1] with a warning.
  float Bounciness() const noexcept { return m_bounciness; }
  void SetBounciness(float value);
  PhysicMaterialCombine FrictionCombine() const noexcept { return m_frictionCombine; }
  void SetFrictionCombine(PhysicMaterialCombine c) noexcept { m_frictionCombine = c; }
  PhysicMaterialCombine BounceCombine() const noexcept { return m_bounceCombine; }
  void SetBounceCombine(PhysicMaterialCombine c) noexcept { m_bounceCombine = c; }

  // The friction the solver uses for this surface (sanitised).
  float SolverFriction() const noexcept;
  // The bounciness the solver uses for this surface (sanitised).
  float SolverBounciness() const noexcept;

  // Combines two surface values by the stronger of the two modes.
  static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) noexcept;

 private:
  float m_dynamicFriction = 0.6f;
  float m_staticFriction = 0.6f;
  float m_bounciness = 0.0f;
  PhysicMaterialCombine m_frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine m_bounceCombine = PhysicMaterialCombine::Average;
};

}  // namespace engine
