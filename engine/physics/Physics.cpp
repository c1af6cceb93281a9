/*
 * Static front of the physics world: settings, manual stepping, raycasts and the layer matrix. The
 * values live in the world that World::Get returns, not here, so a world made for another engine
 * run starts with its own. Arguments are checked before the world is touched, and changes to the
 * matrix reach existing pairs at the next reconcile.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Must run before the layer is used as an index or a shift count; shifting a 32-bit value by 32 or
// more is undefined.
void CheckLayer(int layer) {
  if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException("A layer must be between 0 and 31");
}
}  // namespace

Vector3 Physics::Gravity() { return physics::World::Get().gravity; }

void Physics::SetGravity(const Vector3& gravity) {
  if (!(std::isfinite(gravity.x) && std::isfinite(gravity.y) && std::isfinite(gravity.z))) {
    Log::Warning("Physics.gravity: a non-finite value was rejected");
    return;
  }
  physics::World::Get().gravity = gravity;
}

SimulationMode Physics::GetSimulationMode() { return physics::World::Get().mode; }

void Physics::SetSimulationMode(SimulationMode mode) {
  if (mode != SimulationMode::FixedUpdate && mode != SimulationMode::Script) {
    throw ArgumentOutOfRangeException(fmt::format("Unsupported simulation mode {}", static_cast<int>(mode)));
  }
  physics::World::Get().mode = mode;
}

void Physics::Simulate(float dt) {
  // Written as !(dt > 0) so that NaN is caught as well. The step is checked before the mode, so a
  // bad one throws in FixedUpdate mode too.
  if (!(dt > 0) || !std::isfinite(dt)) throw ArgumentException(fmt::format("Physics.Simulate: step {} must be positive", dt));
  physics::World& w = physics::World::Get();
  if (w.mode != SimulationMode::Script) {
    Log::Error("Physics.Simulate can only be called when the simulation mode is Script");
    return;
  }
  w.Step(dt);
  w.DeliverMessages();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction queryTriggers) {
  // A miss leaves an empty hit rather than the result of an earlier call.
  hit = RaycastHit{};
  return physics::World::Get().Raycast(origin, direction, &hit, maxDistance, layerMask, queryTriggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction queryTriggers) {
  return physics::World::Get().Raycast(origin, direction, nullptr, maxDistance, layerMask, queryTriggers);
}

bool Physics::QueriesHitTriggers() { return physics::World::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { physics::World::Get().queriesHitTriggers = value; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  CheckLayer(layer1);
  CheckLayer(layer2);
  physics::World& w = physics::World::Get();
  // Both rows change together to keep the matrix symmetric: for layers 3 and 5, row 3 gets bit 32
  // and row 5 gets bit 8.
  const uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
  if (ignore) {
    w.ignoreMatrix[layer1] |= b2;
    w.ignoreMatrix[layer2] |= b1;
  } else {
    w.ignoreMatrix[layer1] &= ~b2;
    w.ignoreMatrix[layer2] &= ~b1;
  }
  // Bullet keeps pairs it has already accepted; the flag makes the next reconcile insert the
  // objects again, so the filter is asked anew.
  w.MarkFiltersDirty();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  CheckLayer(layer1);
  CheckLayer(layer2);
  return !physics::World::Get().LayersCollide(layer1, layer2);
}

int64_t Physics::StepCount() { return physics::World::Get().stepCount; }
double Physics::SimulatedTime() { return physics::World::Get().simulatedTime; }

}  // namespace engine
