/*
 * Answers questions about the other side of a contact or ray hit by following its stored pointers,
 * with null passed on when there is no collider.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The body wins over the collider: a hit on a child collider reports the object carrying the
// Rigidbody.
GameObject* Collision::GetGameObject() const noexcept {
  if (m_otherBody) return m_otherBody->GetGameObject();
  return m_other ? m_other->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const noexcept {
  GameObject* go = GetGameObject();
  return go ? go->GetTransform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
  // A negative index must be refused before the cast to size_t.
  if (index < 0 || index >= ContactCount()) throw ArgumentOutOfRangeException("Collision::GetContact: index out of range");
  return m_contacts[static_cast<size_t>(index)];
}

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

Transform* RaycastHit::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }

}  // namespace engine
