#pragma once
// BoxCollider: a box of Size around Center, scaled per axis by the world scale.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  ENGINE_TYPE_NAME(BoxCollider)
  void Reflect(Reflector& r) override;

  const Vector3& Size() const noexcept { return m_size; }
  // Negative or non-finite sizes are rejected with a warning.
  void SetSize(const Vector3& size);
  physics::ShapeDesc Shape(const Vector3& lossyScale) const override;

 private:
  Vector3 m_size = Vector3::One();
};

}  // namespace engine
