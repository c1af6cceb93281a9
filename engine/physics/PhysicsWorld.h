#pragma once
// Engine-internal: the Bullet world behind Physics, Rigidbody and Collider. One per running engine,
// made on first use; it registers the physics step and the message delivery in the FixedUpdate
// phase and frees everything Bullet holds when the engine stops. Not for game code: it includes
// Bullet and makes no promises.
//
// Components are plain settings; every step (and every query) the world reconciles its Bullet
// twins with them: which body owns which collider, shapes at the current world scale, kinematic
// poses, teleports, mass, flags. Bullet objects are made and freed only between steps.
//
// [SECTION] Poses          world poses of transforms, exact and without matrices
// [SECTION] Natives        the Bullet twins of bodies and colliders
// [SECTION] World          the class; in PhysicsWorld.cpp also: World lifetime and registration,
//                          Reconcile, Step, Contacts, Delivery, Queries

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Component;
class Engine;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics {

// [SECTION] Poses

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::One();  // lossy
};
// The transform's world pose (the same values Transform::Position/Rotation/LossyScale give).
Pose WorldPose(const Transform* t);
// Moves the transform so that its world pose is (position, rotation), scale unchanged.
void SetWorldPose(Transform* t, const Vector3& position, const Quaternion& rotation);

// [SECTION] Natives

// The user pointer of every Bullet object we make.
struct Proxy {
  Collider* collider = nullptr;             // the one collider (static, trigger or single-shape body)
  std::vector<Collider*>* parts = nullptr;  // a compound body's colliders, by child index
  Rigidbody* body = nullptr;                // null: static
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;
  // The collider behind a contact or ray hit on child `index`.
  Collider* ColliderAt(int index) const;
};

struct ColliderNative {
  Rigidbody* owner = nullptr;        // the body it moves with (null: static), as last assigned
  const Transform* lastParent = nullptr;
  bool assigned = false;
  bool trigger = false;
  bool solidPart = false;            // part of its owner's shape (not standalone)
  ShapeDesc shape;                   // as built, in world units
  bool warnedScale = false;
  // Standalone twin (static colliders and triggers).
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object;
  Proxy proxy;
  bool inWorld = false;
  // Whether the message target has behaviours, kept while its component list looks unchanged.
  const GameObject* listenerObject = nullptr;
  size_t listenerCount = 0;
  const Component* listenerLast = nullptr;
  bool hasListeners = false;
};

struct BodyNative {
  std::unique_ptr<btRigidBody> body;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // one per part
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<Collider*> parts;      // solid colliders, child order
  Proxy proxy;
  bool inWorld = false;
  bool shapeDirty = true;
  bool direct = false;               // one part whose shape is the body's (body frame = its centre)
  Vector3 directOffset;              // direct: the part's centre from the transform, in body axes
  Pose written;                      // the transform's pose after our last write-back
  bool hasWritten = false;
  Vector3 preVelocity;               // velocity before the step (relative velocities)
  // Applied settings, compared with the component's each step.
  float mass = -1;
  bool kinematic = false;
  bool useGravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  int layer = 0;
  Vector3 gravity;
  bool warnedMass = false;
};

// [SECTION] World

class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the running engine, made on first use; throws InvalidOperationException outside play.
  static World& Get();
  // The world of the running engine, or null when none was made.
  static World* Find();

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);

  // One step of dt: reconcile, step Bullet once, write back, read contacts (messages wait in a queue).
  void Step(float dt);
  // Delivers the queued messages of the last step.
  void DeliverMessages();
  // Brings Bullet up to date with the components without stepping (before queries).
  void SyncForQuery();

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, uint32_t mask,
               QueryTriggerInteraction triggers);
  engine::Bounds BoundsOf(const Collider* c);

  Vector3 gravity = Vector3(0, -9.81f, 0);
  SimulationMode mode = SimulationMode::FixedUpdate;
  bool queriesHitTriggers = true;
  uint32_t ignoreMatrix[32] = {};
  int64_t stepCount = 0;
  double simulatedTime = 0;

  bool LayersCollide(int a, int b) const { return (ignoreMatrix[a & 31] & (1u << (b & 31))) == 0; }
  void MarkFiltersDirty() { m_filtersDirty = true; }

 private:
  struct PairKey {
    uint64_t value;
    friend bool operator<(PairKey a, PairKey b) { return a.value < b.value; }
    friend bool operator==(PairKey a, PairKey b) { return a.value == b.value; }
  };
  struct LivePair {  // a pair in contact during the last step
    PairKey key;
    Ref<Collider> a, b;  // a has the lower instance id
    bool trigger;
  };
  struct StepPair {  // a pair in contact in this step
    PairKey key;
    Collider* a;
    Collider* b;
    bool trigger;
    uint32_t firstContact, contactCount;  // into m_contacts, seen from a
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    bool trigger;
    Ref<Collider> a, b;
    uint32_t firstContact, contactCount;
  };

  void Reconcile();
  void AssignOwners();
  void ReconcileBody(Rigidbody* rb);
  void RebuildBodyShape(Rigidbody* rb, const Pose& pose);
  void ReconcileStandalone(Collider* c);
  void InsertBody(BodyNative& n);
  void EraseBody(BodyNative& n);
  void InsertStandalone(ColliderNative& n);
  void EraseStandalone(ColliderNative& n);
  void DetachFromOwner(Collider* c);
  void ApplyForces(float dt);
  void WriteBack();
  void GatherContacts();
  bool Registered(const Collider* c) const;
  void SendSide(const Event& e, bool fromA, const std::vector<ContactPoint>& contacts);
  static std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d);

  uint64_t m_generation;
  std::unique_ptr<btDefaultCollisionConfiguration> m_config;
  std::unique_ptr<btCollisionDispatcher> m_dispatcher;
  std::unique_ptr<btBroadphaseInterface> m_broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
  std::unique_ptr<btDiscreteDynamicsWorld> m_world;
  std::unique_ptr<btOverlapFilterCallback> m_filter;

  std::vector<Ref<Collider>> m_colliders;  // enabled colliders, in enable order
  std::vector<Ref<Rigidbody>> m_bodies;    // active bodies, in enable order
  bool m_ownersDirty = true;
  bool m_filtersDirty = false;
  float m_lastDt = 0.02f;

  std::vector<LivePair> m_live;
  std::vector<LivePair> m_nextLive;
  std::vector<StepPair> m_stepPairs;
  std::vector<ContactPoint> m_contacts;
  std::vector<Event> m_events;
  std::vector<Event> m_deliveryEvents;          // reused by DeliverMessages
  std::vector<ContactPoint> m_deliveryContacts;
  Collision m_collision;
  bool m_delivering = false;
};

}  // namespace engine::physics
