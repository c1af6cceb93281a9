#pragma once
// RaycastHit: the closest hit of Physics::Raycast.

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  // The hit collider's body, or null when static.
  Rigidbody* GetRigidbody() const;
  // The hit collider's transform, or null without a hit.
  Transform* GetTransform() const;
};

}  // namespace engine
