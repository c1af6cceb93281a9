/*
 * Holds what all collider shapes share: serialized fields, the owning body, bounds, and membership
 * in the physics world. Enabling adds the collider to the world; disabling and destroying both
 * remove it, if a world exists.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_Material", m_material);
  r.Field("m_IsTrigger", m_isTrigger);
  r.Field("m_Center", m_center);
}

void Collider::SetCenter(const Vector3& center) {
  if (!(std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z))) {
    Log::Warning("Collider: a non-finite center was rejected");
    return;
  }
  m_center = center;
}

Rigidbody* Collider::AttachedRigidbody() const {
  // Once assigned, the world's recorded owner is the answer, even when null; before that the
  // parents are searched.
  if (m_native && m_native->assigned) return m_native->owner;
  return GetComponentInParent<Rigidbody>();
}

engine::Bounds Collider::Bounds() const {
  physics::World* w = physics::World::Find();
  if (!w || !m_native) return engine::Bounds(GetTransform()->Position(), Vector3::Zero());
  // Brings the world up to date first, so transform changes since the last step show in the box.
  w->SyncForQuery();
  return w->BoundsOf(this);
}

void Collider::OnEnable() { physics::World::Get().AddCollider(this); }

void Collider::OnDisable() {
  if (physics::World* w = physics::World::Find()) w->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (physics::World* w = physics::World::Find()) w->RemoveCollider(this);
}

}  // namespace engine
