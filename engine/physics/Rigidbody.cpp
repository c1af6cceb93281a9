/*
 * Holds the settings, velocities and pending forces of one simulated body and carries them between
 * game code and the Bullet body in m_native. Mass, drag, gravity and constraints go into fields
 * only, while velocity and wake calls also reach Bullet at once when a body exists. AddForce and
 * AddTorque only add to accumulators that wait for the next step. Enabling hands the object to
 * physics::World, a friend with access to these private fields, and disabling or destroying takes
 * it out again.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
}  // namespace

Rigidbody::Rigidbody() = default;
// Defined here rather than in the header because m_native is a unique_ptr to a type the header
// only forward declares; deleting it needs the full type.
Rigidbody::~Rigidbody() = default;

// The fields go to the reflector directly, so a value stored through it bypasses the checks in the
// setters.
void Rigidbody::Reflect(Reflector& r) {
  r.Field("m_Mass", m_mass);
  r.Field("m_Drag", m_drag);
  r.Field("m_AngularDrag", m_angularDrag);
  r.Field("m_UseGravity", m_useGravity);
  r.Field("m_IsKinematic", m_isKinematic);
  r.Field("m_Constraints", m_constraints);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negated test so that NaN is refused too. Mass must stay above zero because
  // AddForce divides impulses by it.
  if (!(std::isfinite(mass) && mass > 0)) {
    Log::Warning(fmt::format("Rigidbody on '{}': mass {} rejected (it must be positive)", Name(), mass));
    return;
  }
  m_mass = mass;
}

void Rigidbody::SetDrag(float drag) {
  // NaN has to be caught before the clamp: NaN < 0 is false, so it would be stored as is.
  if (!std::isfinite(drag)) {
    Log::Warning(fmt::format("Rigidbody on '{}': drag {} rejected", Name(), drag));
    return;
  }
  if (drag < 0) Log::Warning(fmt::format("Rigidbody on '{}': drag {} clamped to 0", Name(), drag));
  m_drag = drag < 0 ? 0 : drag;
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag)) {
    Log::Warning(fmt::format("Rigidbody on '{}': angular drag {} rejected", Name(), drag));
    return;
  }
  if (drag < 0) Log::Warning(fmt::format("Rigidbody on '{}': angular drag {} clamped to 0", Name(), drag));
  m_angularDrag = drag < 0 ? 0 : drag;
}

void Rigidbody::SetUseGravity(bool useGravity) noexcept { m_useGravity = useGravity; }

void Rigidbody::SetKinematic(bool kinematic) {
  // Setting the current mode again returns here and so keeps pending forces and velocities.
  if (kinematic == m_isKinematic) return;
  m_isKinematic = kinematic;
  m_force = m_torque = m_torqueImpulse = m_velocityChange = m_angularVelocityChange = Vector3::Zero();
  m_velocity = m_angularVelocity = Vector3::Zero();
  // Velocity() and AngularVelocity() prefer Bullet's values, so clearing the held copies alone
  // would let the old motion show through.
  if (m_native && m_native->body) {
    m_native->body->setLinearVelocity(btVector3(0, 0, 0));
    m_native->body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) noexcept { m_constraints = constraints; }

Vector3 Rigidbody::Velocity() const {
  if (m_isKinematic) return Vector3::Zero();
  // Bullet's value wins while a body exists, since the simulation changes it there.
  if (m_native && m_native->body) return FromBt(m_native->body->getLinearVelocity());
  return m_velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (!Finite(velocity)) {
    Log::Warning(fmt::format("Rigidbody on '{}': a non-finite velocity was rejected", Name()));
    return;
  }
  if (m_isKinematic) return;
  m_velocity = velocity;
  if (m_native && m_native->body) {
    m_native->body->setLinearVelocity(ToBt(velocity));
    // Bullet doesn't wake a sleeping body when its velocity is set, so a nonzero one would have no
    // effect without this. A zero velocity leaves a sleeper asleep.
    if (velocity.SqrMagnitude() > 0) m_native->body->activate(true);
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  if (m_isKinematic) return Vector3::Zero();
  if (m_native && m_native->body) return FromBt(m_native->body->getAngularVelocity());
  return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
  if (!Finite(angularVelocity)) {
    Log::Warning(fmt::format("Rigidbody on '{}': a non-finite angular velocity was rejected", Name()));
    return;
  }
  if (m_isKinematic) return;
  m_angularVelocity = angularVelocity;
  if (m_native && m_native->body) {
    m_native->body->setAngularVelocity(ToBt(angularVelocity));
    if (angularVelocity.SqrMagnitude() > 0) m_native->body->activate(true);
  }
}

Vector3 Rigidbody::Position() const { return GetTransform()->Position(); }
Quaternion Rigidbody::Rotation() const { return GetTransform()->Rotation(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!Finite(force)) {
    Log::Warning(fmt::format("Rigidbody on '{}': a non-finite force was rejected", Name()));
    return;
  }
  if (m_isKinematic) return;
  switch (mode) {
    case ForceMode::Force: m_force += force; break;
    // Multiplied by mass here so that it shares the force accumulator: 3 m/s² on 2 kg adds 6 N.
    case ForceMode::Acceleration: m_force += force * m_mass; break;
    // Turned into a velocity change with the mass at the time of the call: 10 N·s on 2 kg adds 5
    // m/s, and a later SetMass doesn't alter it.
    case ForceMode::Impulse: m_velocityChange += force / m_mass; break;
    case ForceMode::VelocityChange: m_velocityChange += force; break;
    default: Log::Warning(fmt::format("Rigidbody on '{}': unknown force mode {}", Name(), static_cast<int>(mode))); break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!Finite(torque)) {
    Log::Warning(fmt::format("Rigidbody on '{}': a non-finite torque was rejected", Name()));
    return;
  }
  if (m_isKinematic) return;
  switch (mode) {
    case ForceMode::Force: m_torque += torque; break;
    case ForceMode::Acceleration: m_torque += torque * m_mass; break;
    // Kept apart from m_angularVelocityChange, as turning it into one takes the inertia, which
    // this class doesn't store.
    case ForceMode::Impulse: m_torqueImpulse += torque; break;
    case ForceMode::VelocityChange: m_angularVelocityChange += torque; break;
    default: Log::Warning(fmt::format("Rigidbody on '{}': unknown force mode {}", Name(), static_cast<int>(mode))); break;
  }
}

void Rigidbody::Sleep() {
  if (m_isKinematic) return;
  // Forces gathered before the call are dropped, so they can't move the body at the next step.
  m_force = m_torque = m_torqueImpulse = m_velocityChange = m_angularVelocityChange = Vector3::Zero();
  if (m_native && m_native->body && m_native->inWorld) {
    m_native->body->setLinearVelocity(btVector3(0, 0, 0));
    m_native->body->setAngularVelocity(btVector3(0, 0, 0));
    m_native->body->setActivationState(ISLAND_SLEEPING);
  } else {
    // Without a body in the world there is no activation state to set; the wish is remembered and
    // IsSleeping() reports it meanwhile.
    m_wantSleep = true;
  }
}

void Rigidbody::WakeUp() {
  m_wantSleep = false;
  if (m_native && m_native->body) m_native->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  if (m_isKinematic) return false;
  if (m_native && m_native->body && m_native->inWorld) return m_native->body->getActivationState() == ISLAND_SLEEPING;
  return m_wantSleep;
}

void Rigidbody::OnEnable() { physics::World::Get().AddBody(this); }

void Rigidbody::OnDisable() {
  if (physics::World* w = physics::World::Find()) w->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
  // If OnDisable has already run, this passes the same body a second time, so RemoveBody must
  // accept one that is no longer in the world.
  if (physics::World* w = physics::World::Find()) w->RemoveBody(this);
}

}  // namespace engine
