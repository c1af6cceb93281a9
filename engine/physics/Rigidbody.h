#pragma once
// Rigidbody: puts a game object under the physics simulation. Its colliders (on the object and its
// children without a body of their own) give it its shape; mass gives the inertia, recomputed from
// the shape whenever mass or shape change. A kinematic body follows its transform and pushes
// dynamic bodies; a dynamic body writes its pose back to the transform after every step, and a
// transform moved by code teleports it. Forces apply at the next step; everything on a kinematic
// body is ignored. Bad values (zero or negative mass, non-finite vectors) are rejected with a warning.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {

namespace physics {
class World;
struct BodyNative;
}  // namespace physics

enum class ForceMode : int32_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Freezes motion along or about world axes; flags combine.
enum class RigidbodyConstraints : int32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;
  ENGINE_TYPE_NAME(Rigidbody)
  void Reflect(Reflector& r) override;

  // Mass in kg (1 by default); zero, negative or non-finite values are rejected with a warning.
  float Mass() const noexcept { return m_mass; }
  void SetMass(float mass);
  // Linear drag: each step scales the velocity by 1 / (1 + dt * drag). Negative values clamp to 0.
  float Drag() const noexcept { return m_drag; }
  void SetDrag(float drag);
  // Angular drag, the same rule for the angular velocity (0.05 by default).
  float AngularDrag() const noexcept { return m_angularDrag; }
  void SetAngularDrag(float drag);
  bool UseGravity() const noexcept { return m_useGravity; }
  void SetUseGravity(bool useGravity) noexcept;
  // A kinematic body is moved by its transform only; switching either way keeps it where it is and
  // clears its velocities.
  bool IsKinematic() const noexcept { return m_isKinematic; }
  void SetKinematic(bool kinematic);
  RigidbodyConstraints Constraints() const noexcept { return m_constraints; }
  void SetConstraints(RigidbodyConstraints constraints) noexcept;

  // World velocity in m/s (zero on kinematic bodies).
  Vector3 Velocity() const;
  void SetVelocity(const Vector3& velocity);
  // World angular velocity in radians per second.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& angularVelocity);
  // World pose of the body (the transform's).
  Vector3 Position() const;
  Quaternion Rotation() const;

  // Adds a force at the centre of mass, applied at the next step: Force (N, over the step),
  // Acceleration (m/s², over the step, mass ignored), Impulse (N·s, at once), VelocityChange
  // (m/s, at once, mass ignored). Ignored on kinematic bodies; non-finite forces are rejected.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Torque, the same modes, about the centre of mass.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // Puts the body to sleep until something touches or wakes it.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class physics::World;
  float m_mass = 1.0f;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  bool m_useGravity = true;
  bool m_isKinematic = false;
  RigidbodyConstraints m_constraints = RigidbodyConstraints::None;

  // Pending until the next step.
  Vector3 m_force, m_torque, m_torqueImpulse, m_velocityChange, m_angularVelocityChange;
  Vector3 m_velocity, m_angularVelocity;  // held while the body has no simulated twin
  bool m_wantSleep = false;
  std::unique_ptr<physics::BodyNative> m_native;
};

}  // namespace engine
