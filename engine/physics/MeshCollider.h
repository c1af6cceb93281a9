#pragma once
// MeshCollider: the convex hull of a point set in the object's local space (moved by Center), scaled per axis by the world scale. Only convex meshes are simulated: a collider with
// Convex off is treated as convex, with a warning. Fewer than four points make no solid: the hull
// then falls back to a small sphere, with a warning.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  ENGINE_TYPE_NAME(MeshCollider)
  void Reflect(Reflector& r) override;

  bool Convex() const noexcept { return m_convex; }
  void SetConvex(bool convex) noexcept { m_convex = convex; }
  const std::vector<Vector3>& Vertices() const noexcept { return m_vertices; }
  // Non-finite points are rejected (nothing changes) with a warning.
  void SetVertices(std::vector<Vector3> vertices);
  physics::ShapeDesc Shape(const Vector3& lossyScale) const override;

 private:
  bool m_convex = true;
  std::vector<Vector3> m_vertices;
  mutable bool m_warned = false;
};

}  // namespace engine
