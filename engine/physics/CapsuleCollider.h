#pragma once
// CapsuleCollider: a capsule of Radius and full Height along Direction (0 X, 1 Y, 2 Z) around Center.
// The height scales with the world scale along the axis, the radius with the larger of the other two.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  ENGINE_TYPE_NAME(CapsuleCollider)
  void Reflect(Reflector& r) override;

  float Radius() const noexcept { return m_radius; }
  void SetRadius(float radius);
  float Height() const noexcept { return m_height; }
  void SetHeight(float height);
  int Direction() const noexcept { return m_direction; }
  // 0, 1 or 2; anything else throws ArgumentOutOfRangeException.
  void SetDirection(int direction);
  physics::ShapeDesc Shape(const Vector3& lossyScale) const override;

 private:
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int m_direction = 1;
};

}  // namespace engine
