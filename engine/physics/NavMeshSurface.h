#pragma once
// NavMeshSurface: a walkable rectangle on the XZ plane: Center (world offset from the object's
// position) and Size (x and z; the height of the plane is the centre's y). Agents stand on a
// surface while they are within its rectangle and within HeightTolerance of its plane.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace engine {

class NavMeshSurface final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "NavMeshSurface"; }
  void Reflect(Reflector& r) override;

  static constexpr float HeightTolerance = 0.5f;

  const Vector3& Center() const noexcept { return m_center; }
  void SetCenter(const Vector3& c) { m_center = c; }
  const Vector3& Size() const noexcept { return m_size; }
  void SetSize(const Vector3& s) { m_size = s; }

  // Whether a world position stands on this surface.
  bool Contains(const Vector3& position) const;
  // The point of the surface nearest to position (clamped into the rectangle, on its plane).
  Vector3 ClosestPoint(const Vector3& position) const;

  // The enabled surfaces of the running play.
  static const std::vector<NavMeshSurface*>& Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 m_center = Vector3::Zero();
  Vector3 m_size{10, 0, 10};
};

}  // namespace engine
