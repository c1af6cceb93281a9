/*
 * Keeps friction and bounciness within usable ranges and blends the values of two touching
 * surfaces into one. The setters warn when they have to change a value. Reflect hands the fields
 * to the Reflector directly, without passing the setters, so the solver getters clean the stored
 * values again on every read. Combine then takes one value and one mode from each side.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace engine {
namespace {
// No upper limit: 1.5 stays 1.5, while zero, negatives, NaN and infinity give 0.
float CleanFriction(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
float CleanBounce(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// The enum's numbers cannot serve as the rank: Multiply is stored as 1 and Minimum as 2, yet
// Multiply outranks Minimum.
int Strength(PhysicMaterialCombine c) {
  switch (c) {
    case PhysicMaterialCombine::Average: return 0;
    case PhysicMaterialCombine::Minimum: return 1;
    case PhysicMaterialCombine::Multiply: return 2;
    case PhysicMaterialCombine::Maximum: return 3;
  }
  return 0;
}
}  // namespace

void PhysicMaterial::Reflect(Reflector& r) {
  r.Field("m_DynamicFriction", m_dynamicFriction);
  r.Field("m_StaticFriction", m_staticFriction);
  r.Field("m_Bounciness", m_bounciness);
  r.Field("m_FrictionCombine", m_frictionCombine);
  r.Field("m_BounceCombine", m_bounceCombine);
}

void PhysicMaterial::SetDynamicFriction(float value) {
  // NaN compares unequal even to itself, so it warns too and is stored as 0.
  if (CleanFriction(value) != value) Log::Warning(fmt::format("PhysicMaterial: friction {} clamped to {}", value, CleanFriction(value)));
  m_dynamicFriction = CleanFriction(value);
}

void PhysicMaterial::SetStaticFriction(float value) {
  if (CleanFriction(value) != value) Log::Warning(fmt::format("PhysicMaterial: friction {} clamped to {}", value, CleanFriction(value)));
  m_staticFriction = CleanFriction(value);
}

void PhysicMaterial::SetBounciness(float value) {
  if (CleanBounce(value) != value) Log::Warning(fmt::format("PhysicMaterial: bounciness {} clamped to {}", value, CleanBounce(value)));
  m_bounciness = CleanBounce(value);
}

float PhysicMaterial::SolverFriction() const noexcept {
  return CleanFriction(m_dynamicFriction);
}

float PhysicMaterial::SolverBounciness() const noexcept { return CleanBounce(m_bounciness); }

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) noexcept {
  // Average 0.6 against Maximum 1.0 gives 1.0, not 0.8.
  const PhysicMaterialCombine mode = Strength(ma) >= Strength(mb) ? ma : mb;
  switch (mode) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

}  // namespace engine
