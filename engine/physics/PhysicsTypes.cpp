// The physics module's registered types.

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FloatingBody.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/NavMeshSurface.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WaterSurface.h"

namespace engine {

// Runs the registration macro once for each physics type, from rigid bodies and colliders to
// navigation, surface materials and water. The list is written by hand, so a type that is not
// named here is not registered by this function.
void RegisterTypes_engine_physics() {
  ENGINE_COMPONENT(Rigidbody);
  ENGINE_COMPONENT(NavMeshSurface);
  ENGINE_COMPONENT(NavMeshAgent);
  ENGINE_COMPONENT(SphereCollider);
  ENGINE_COMPONENT(BoxCollider);
  ENGINE_COMPONENT(CapsuleCollider);
  ENGINE_COMPONENT(MeshCollider);
  ENGINE_COMPONENT(PhysicMaterial);
  ENGINE_COMPONENT(WaterSurface);
  ENGINE_COMPONENT(FloatingBody);
}

}  // namespace engine
