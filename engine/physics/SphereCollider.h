#pragma once
// SphereCollider: a sphere of Radius around Center; the radius scales with the largest axis of the
// world scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  ENGINE_TYPE_NAME(SphereCollider)
  void Reflect(Reflector& r) override;

  float Radius() const noexcept { return m_radius; }
  // Negative or non-finite radii are rejected with a warning.
  void SetRadius(float radius);
  physics::ShapeDesc Shape(const Vector3& lossyScale) const override;

 private:
  float m_radius = 0.5f;
};

}  // namespace engine
