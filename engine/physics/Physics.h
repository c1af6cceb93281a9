#pragma once
// Physics: the simulation's settings and queries, per running engine (reset when play starts).
// In FixedUpdate mode the world steps once per fixed step of the frame (Time::FixedDeltaTime), then
// delivers the step's collision and trigger messages; in Script mode nothing steps until
// Simulate(dt), which steps by exactly dt and delivers the messages before it returns.

#include <cstdint>
#include <limits>

#include "engine/core/LayerMask.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

enum class SimulationMode : int32_t { FixedUpdate = 0, Script = 2 };

// Whether a query reports triggers; UseGlobal follows Physics::QueriesHitTriggers.
enum class QueryTriggerInteraction : int32_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  // Every layer but IgnoreRaycast.
  static constexpr uint32_t DefaultRaycastLayers = ~LayerMask::Bit(LayerMask::IgnoreRaycast);

  // Gravity in m/s², (0, -9.81, 0) by default. Non-finite values are rejected with a warning.
  static Vector3 Gravity();
  static void SetGravity(const Vector3& gravity);

  static SimulationMode GetSimulationMode();
  // Values other than FixedUpdate (0) and Script (2) throw ArgumentOutOfRangeException.
  static void SetSimulationMode(SimulationMode mode);
  // Steps the world by dt seconds now and delivers the step's messages. Only in Script mode
  // (otherwise logs an error and does nothing); dt must be positive and finite (ArgumentException).
  static void Simulate(float dt);

  // The closest collider hit by the ray within maxDistance on the mask's layers; false when none.
  // A zero direction hits nothing. Triggers count when queryTriggers says so.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
  // As above, without the hit details.
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

  // Whether queries with UseGlobal report triggers (true by default).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);

  // The layer collision matrix: colliders on two ignored layers neither collide nor trigger.
  // Layers outside 0..31 throw ArgumentOutOfRangeException.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Steps the world has taken in this play (for tests and readouts).
  static int64_t StepCount();
  // Simulated seconds in this play.
  static double SimulatedTime();
};

}  // namespace engine
