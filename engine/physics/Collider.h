#pragma once
// Collider: the shape of a game object in the physics world. A collider on an object with a
// Rigidbody (or below one) moves with that body; a collider without one is static. Triggers
// report overlaps (OnTriggerEnter/Stay/Exit) instead of colliding. The shape follows the
// transform's world (lossy) scale on every physics step. Concrete shapes: SphereCollider,
// BoxCollider, CapsuleCollider, MeshCollider (convex).

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;

namespace physics {
class World;
struct ColliderNative;

// A collider's shape in world units, before placement (engine-internal).
struct ShapeDesc {
  enum class Kind { Sphere, Box, Capsule, Convex } kind = Kind::Sphere;
  Vector3 halfExtents;             // Box
  float radius = 0;                // Sphere, Capsule
  float height = 0;                // Capsule: full height including the caps
  int axis = 1;                    // Capsule: 0 X, 1 Y, 2 Z
  std::vector<Vector3> points;     // Convex: hull points, already scaled
  friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};
}  // namespace physics

class Collider : public Behaviour {
 public:
  ~Collider() override;
  void Reflect(Reflector& r) override;

  bool IsTrigger() const noexcept { return m_isTrigger; }
  void SetTrigger(bool trigger) noexcept { m_isTrigger = trigger; }
  // Centre of the shape in the object's local space.
  const Vector3& Center() const noexcept { return m_center; }
  void SetCenter(const Vector3& center);
  // The surface material; null means the default surface.
  PhysicMaterial* Material() const noexcept { return m_material.Get(); }
  void SetMaterial(PhysicMaterial* material) noexcept { m_material = material; }

  // The Rigidbody this collider moves with, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;
  // The world-space axis-aligned box around the shape at the transform's current pose and scale
  // (an empty box at the object's position while the collider is disabled).
  engine::Bounds Bounds() const;

  // The shape for a given world scale (engine-internal; sizes are clamped to a small minimum).
  virtual physics::ShapeDesc Shape(const Vector3& lossyScale) const = 0;

 protected:
  Collider();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class physics::World;
  Ref<PhysicMaterial> m_material;
  bool m_isTrigger = false;
  Vector3 m_center;
  std::unique_ptr<physics::ColliderNative> m_native;
};

}  // namespace engine
