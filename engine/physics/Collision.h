#pragma once
// Collision and ContactPoint: what OnCollisionEnter/Stay/Exit receive. Seen from the receiving side:
// the other collider, its body and game object, the contact points of this step (none on Exit) with
// normals pointing from the other object towards this one, and the relative velocity (the other's
// velocity minus this one's, before the step's solver ran).

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0;  // negative when the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

class Collision {
 public:
  // The other collider (alive for the call).
  Collider* GetCollider() const noexcept { return m_other; }
  // The other collider's body, or null when it is static.
  Rigidbody* GetRigidbody() const noexcept { return m_otherBody; }
  // The other side's game object (its body's object when it has one).
  GameObject* GetGameObject() const noexcept;
  Transform* GetTransform() const noexcept;
  // The receiving side's collider.
  Collider* ThisCollider() const noexcept { return m_this; }
  int ContactCount() const noexcept { return static_cast<int>(m_contacts.size()); }
  // Contact by index; throws ArgumentOutOfRangeException outside 0..ContactCount()-1.
  const ContactPoint& GetContact(int index) const;
  const std::vector<ContactPoint>& Contacts() const noexcept { return m_contacts; }
  const Vector3& RelativeVelocity() const noexcept { return m_relativeVelocity; }

 private:
  friend class CollisionBuilder;
  Collider* m_this = nullptr;
  Collider* m_other = nullptr;
  Rigidbody* m_otherBody = nullptr;
  std::vector<ContactPoint> m_contacts;
  Vector3 m_relativeVelocity;
};

// Fills Collision values (engine-internal).
class CollisionBuilder {
 public:
  static void Set(Collision& c, Collider* self, Collider* other, Rigidbody* otherBody, const Vector3& relativeVelocity) {
    c.m_this = self;
    c.m_other = other;
    c.m_otherBody = otherBody;
    c.m_relativeVelocity = relativeVelocity;
    c.m_contacts.clear();
  }
  static std::vector<ContactPoint>& Contacts(Collision& c) { return c.m_contacts; }
};

}  // namespace engine
