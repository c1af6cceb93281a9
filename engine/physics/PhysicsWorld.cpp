// The physics world over Bullet. Sections (search for "[SECTION] <name>"):
//   Helpers     filters, materials and shape poses shared below
//   Poses       reading and writing world poses of transforms
//   Natives     the Bullet objects behind bodies and colliders
//   World lifetime and registration
//   Reconcile   bringing Bullet in line with the components before a step or a query
//   Step        forces, the Bullet step, writing poses back
//   Contacts    contact pairs from the manifolds, turned into Enter, Stay and Exit events
//   Delivery    sending the events to both sides' behaviours and streams
//   Queries     raycasts and collider bounds

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rx/ObjectStreams.h"

namespace engine::physics {
namespace {

// [SECTION] Helpers

// Points farther apart than this do not count as touching (the contact offset).
constexpr float ContactOffset = 0.01f;
// The smallest size a shape may have; degenerate scales are clamped to it.
constexpr float MinimumSize = 1e-4f;

// Created by Get, replaced when the engine's generation changes, and freed by the shutdown hook
// the constructor adds.
std::unique_ptr<World> g_world;

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// A local point through one transform level: position + rotation * (scale ⊙ p).
Vector3 LocalToParent(const Transform* t, const Vector3& p) {
  return t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), p);
}

// Undoes LocalToParent in reverse order: position, rotation, then scale. With position (1, 0, 0),
// scale 2 and no rotation, (5, 0, 0) becomes (2, 0, 0). An axis scaled to zero has no inverse and
// yields 0 instead of infinity.
Vector3 ParentToLocal(const Transform* t, const Vector3& p) {
  const Vector3 q = Quaternion::Inverse(t->LocalRotation()) * (p - t->LocalPosition());
  const Vector3& s = t->LocalScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return Vector3(div(q.x, s.x), div(q.y, s.y), div(q.z, s.z));
}

// Recurses to the root first, so the point comes down one level at a time. Each level applies its
// own rotation and scale, which a single combined pose could not reproduce for a turned child
// under an uneven scale.
Vector3 WorldToLocalPoint(const Transform* t, const Vector3& w) {
  return ParentToLocal(t, t->Parent() ? WorldToLocalPoint(t->Parent(), w) : w);
}

// Which collider a Bullet object stands for at a contact or hit index.
const Proxy* ProxyOf(const btCollisionObject* o) { return static_cast<const Proxy*>(o->getUserPointer()); }

// Pair filter: the layer matrix, a body never meets itself, triggers need a body on one side, and
// solid pairs need a dynamic body on one side.
struct Filter final : btOverlapFilterCallback {
  World* world;
  explicit Filter(World* w) : world(w) {}
  // Bullet asks this when two bounding boxes start to overlap and then keeps the pair. A change to
  // a proxy's layer, body or dynamic flag therefore counts only after the object has been removed
  // and inserted again, which the reconcile methods do.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const auto* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    if (!world->LayersCollide(a->layer, b->layer)) return false;
    // A body's triggers are Bullet objects of their own, so without this test they would report
    // the solid parts of the same body.
    if (a->body && a->body == b->body) return false;
    // A kinematic body is enough for a trigger, but not for a solid pair: a kinematic body against
    // a static collider makes no contact, while a static trigger does notice that body.
    if (a->trigger || b->trigger) return a->body || b->body;
    return a->dynamic || b->dynamic;
  }
};

// The sweep of one compound part: the first thing with a contact response, that the body may meet,
// that the part moves into (Bullet's own sweep of convex bodies, for the parts of a compound).
struct PartSweep final : btCollisionWorld::ClosestConvexResultCallback {
  PartSweep(btCollisionObject* self, const btVector3& from, const btVector3& to, btOverlappingPairCache* pairs,
            btDispatcher* dispatcher, btScalar allowedPenetration)
      : ClosestConvexResultCallback(from, to),
        m_self(self),
        m_pairs(pairs),
        m_dispatcher(dispatcher),
        m_allowedPenetration(allowedPenetration) {
    // Reads the broadphase handle, so the swept body must already be in the world.
    m_collisionFilterGroup = self->getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = self->getBroadphaseHandle()->m_collisionFilterMask;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // Returning 1 without calling the base leaves the closest fraction as it was, so a skipped
    // object does not shorten the sweep. Triggers drop out here because they carry
    // CF_NO_CONTACT_RESPONSE.
    if (result.m_hitCollisionObject == m_self || !result.m_hitCollisionObject->hasContactResponse()) return 1;
    const btVector3 motion = m_convexToWorld - m_convexFromWorld;
    // Counts a hit only when the motion goes against the surface normal by more than the
    // allowance. Moving (0, -2, 0) onto a floor with normal (0, 1, 0) gives -2 and counts; sliding
    // along that floor gives 0 and is ignored, so a resting body is not held in place.
    if (motion.dot(result.m_hitNormalLocal) >= -m_allowedPenetration) return 1;  // moving away
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == m_self || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    // Asks the pair cache, and through it Filter, so the sweep passes through colliders on layers
    // the body ignores.
    if (!m_pairs->needsBroadphaseCollision(proxy, m_self->getBroadphaseHandle())) return false;
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return m_dispatcher->needsCollision(m_self, other) && m_dispatcher->needsResponse(m_self, other);
  }

 private:
  btCollisionObject* m_self;
  btOverlappingPairCache* m_pairs;
  btDispatcher* m_dispatcher;
  btScalar m_allowedPenetration;
};

// Bullet sweeps only bodies of a convex shape. A compound body (colliders on child objects, or more
// than one) sweeps the body's swept sphere from each part's centre here, and moves only as far as
// the first hit in the step, as a convex body does.
class SweptWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar timeStep) override {
    // The velocities are scaled down before the base call, which moves the bodies by them, and put
    // back afterwards. Without the second loop a body would lose speed for good whenever a sweep
    // shortened its step.
    m_clamped.clear();
    if (getDispatchInfo().m_useContinuous) {
      for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) ClampCompound(m_nonStaticRigidBodies[i], timeStep);
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (const Clamped& c : m_clamped) {
      c.body->setLinearVelocity(c.linear);
      c.body->setAngularVelocity(c.angular);
    }
  }

 private:
  void ClampCompound(btRigidBody* body, btScalar timeStep) {
    if (!body->isActive() || body->isStaticOrKinematicObject()) return;
    // Bodies with a single convex shape are left to Bullet's own sweep. The cast to
    // btCompoundShape below relies on this test.
    if (body->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return;
    const btScalar threshold = body->getCcdSquareMotionThreshold();
    const btScalar radius = body->getCcdSweptSphereRadius();
    if (threshold <= 0 || radius <= 0) return;
    btTransform predicted;
    // Where the body would end the step if nothing stood in the way.
    body->predictIntegratedTransform(timeStep, predicted);
    const auto* compound = static_cast<const btCompoundShape*>(body->getCollisionShape());
    btSphereShape sphere(radius);
    btScalar fraction = 1;
    for (int c = 0; c < compound->getNumChildShapes(); ++c) {
      // Each part by its own motion: a part off the centre moves by the turn of the body too.
      const btTransform& local = compound->getChildTransform(c);
      const btTransform from(btQuaternion::getIdentity(), (body->getWorldTransform() * local).getOrigin());
      const btTransform to(btQuaternion::getIdentity(), (predicted * local).getOrigin());
      // The threshold is a squared distance, hence length2. With a motion threshold of 0.5 it is
      // 0.25: a part that moves 0.4 (0.16) is not swept, one that moves 0.6 (0.36) is.
      if ((to.getOrigin() - from.getOrigin()).length2() <= threshold) continue;
      PartSweep sweep(body, from.getOrigin(), to.getOrigin(), getBroadphase()->getOverlappingPairCache(), getDispatcher(),
                      getDispatchInfo().m_allowedCcdPenetration);
      convexSweepTest(&sphere, from, to, sweep);
      // The body moves as one piece, so the earliest hit of its parts decides: hits at 0.8 and 0.3
      // stop it at 0.3.
      if (sweep.hasHit()) fraction = std::min(fraction, sweep.m_closestHitFraction);
    }
    if (fraction >= 1) return;
    // The step moves and turns the body only up to the first hit; its velocities are left as they were.
    m_clamped.push_back(Clamped{body, body->getLinearVelocity(), body->getAngularVelocity()});
    // Bullet moves a body by velocity times step, so scaling the velocity scales the path. At 20
    // m/s and a step of 0.02 the path is 0.4; a fraction of 0.25 gives 5 m/s and a path of 0.1.
    body->setLinearVelocity(body->getLinearVelocity() * fraction);
    body->setAngularVelocity(body->getAngularVelocity() * fraction);
  }

  struct Clamped {
    btRigidBody* body;
    btVector3 linear;
    btVector3 angular;
  };
  std::vector<Clamped> m_clamped;
};

const PhysicMaterial* MaterialOf(const Collider* c) { return c ? c->Material() : nullptr; }

// Friction and bounciness of each new contact point, from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  // Bullet calls this only for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, so both the body and
  // the standalone code must set that flag.
  const Proxy* p0 = ProxyOf(w0->getCollisionObject());
  const Proxy* p1 = ProxyOf(w1->getCollisionObject());
  if (!p0 || !p1) return false;
  // For a compound body the index is the child's number, which matches the order of the body's
  // parts. A proxy with one collider ignores it.
  const PhysicMaterial* m0 = MaterialOf(p0->ColliderAt(index0));
  const PhysicMaterial* m1 = MaterialOf(p1->ColliderAt(index1));
  // The fallback values equal a new PhysicMaterial's defaults. A collider without a material (0.6)
  // on one with friction 0 gives 0.3 when both average, and 0 when the other asks for Minimum.
  const float f0 = m0 ? m0->SolverFriction() : 0.6f, f1 = m1 ? m1->SolverFriction() : 0.6f;
  const float b0 = m0 ? m0->SolverBounciness() : 0.0f, b1 = m1 ? m1->SolverBounciness() : 0.0f;
  const auto fc0 = m0 ? m0->FrictionCombine() : PhysicMaterialCombine::Average;
  const auto fc1 = m1 ? m1->FrictionCombine() : PhysicMaterialCombine::Average;
  const auto bc0 = m0 ? m0->BounceCombine() : PhysicMaterialCombine::Average;
  const auto bc1 = m1 ? m1->BounceCombine() : PhysicMaterialCombine::Average;
  cp.m_combinedFriction = PhysicMaterial::Combine(f0, fc0, f1, fc1);
  cp.m_combinedRestitution = PhysicMaterial::Combine(b0, bc0, b1, bc1);
  return true;
}

// Sets the size of the continuous collision sphere and limits the margin of convex hulls. For a
// hull it measures the bounding box of the points: a spread of 2 by 1 by 0.2 gives 0.1.
float SmallestHalfExtent(const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeDesc::Kind::Sphere: return d.radius;
    case ShapeDesc::Kind::Capsule: return d.radius;
    case ShapeDesc::Kind::Box: return std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
    case ShapeDesc::Kind::Convex: {
      // The limits start inverted so that the first point replaces both.
      Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
      for (const auto& p : d.points) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
      }
      const Vector3 h = (hi - lo) * 0.5f;
      return d.points.empty() ? MinimumSize : std::max(MinimumSize, std::min({h.x, h.y, h.z}));
    }
  }
  return MinimumSize;
}

// Drops the sign, so a mirrored scale of -2 is treated as 2. Axes near zero or not finite become
// MinimumSize. The flag is only ever set to true here, so the caller must start it at false.
Vector3 CleanScale(const Vector3& s, bool& degenerate) {
  auto fix = [&](float v) {
    if (!std::isfinite(v) || std::fabs(v) < MinimumSize) {
      degenerate = true;
      return MinimumSize;
    }
    return std::fabs(v);
  };
  return Vector3(fix(s.x), fix(s.y), fix(s.z));
}

Vector3 CleanScale(const Vector3& s) {
  bool degenerate = false;
  return CleanScale(s, degenerate);
}

// The world pose of a collider's shape centre (degenerate scales clamped as for the shape).
Pose ShapePose(const Collider* c, const Pose& objectPose) {
  Pose p = objectPose;
  p.position = objectPose.position + objectPose.rotation * Vector3::Scale(CleanScale(objectPose.scale), c->Center());
  return p;
}

}  // namespace

// [SECTION] Poses

Pose WorldPose(const Transform* t) {
  // Climbs from the object to the root, applying one parent at a time. Scales are multiplied axis
  // by axis, so a turned child of an unevenly scaled parent gets no shear.
  Pose p;
  p.position = t->LocalPosition();
  p.rotation = t->LocalRotation();
  p.scale = t->LocalScale();
  for (const Transform* up = t->Parent(); up; up = up->Parent()) {
    p.position = LocalToParent(up, p.position);
    p.rotation = up->LocalRotation() * p.rotation;
    p.scale = Vector3::Scale(up->LocalScale(), p.scale);
  }
  return p;
}

void SetWorldPose(Transform* t, const Vector3& position, const Quaternion& rotation) {
  const Transform* parent = t->Parent();
  if (!parent) {
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    return;
  }
  // The local scale is left alone. Normalizing keeps rounding errors from building up in a
  // rotation that is written again after each step.
  t->SetLocalPosition(WorldToLocalPoint(parent, position));
  t->SetLocalRotation(Quaternion::Normalize(Quaternion::Inverse(WorldPose(parent).rotation) * rotation));
}

// [SECTION] Natives

Collider* Proxy::ColliderAt(int index) const {
  // Only compound and empty bodies set parts; there an index outside the list yields null, which
  // callers must expect. With a single collider the index is ignored, so -1 works as well.
  if (parts) return (index >= 0 && index < static_cast<int>(parts->size())) ? (*parts)[static_cast<size_t>(index)] : nullptr;
  return collider;
}

// [SECTION] World lifetime and registration

World::World(Engine& engine) : m_generation(engine.Generation()) {
  // Built in order of dependence: the world keeps raw pointers to the configuration, dispatcher,
  // broadphase and solver, so these must outlive it.
  m_config = std::make_unique<btDefaultCollisionConfiguration>();
  m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
  m_broadphase = std::make_unique<btDbvtBroadphase>();
  m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  m_world = std::make_unique<SweptWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(), m_config.get());
  m_world->setGravity(ToBt(gravity));
  m_filter = std::make_unique<Filter>(this);
  // Bullet stores only the pointer, so m_filter has to live as long as the pair cache uses it.
  m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
  gContactAddedCallback = &CombineMaterials;

  // The hooks look the world up on each call instead of capturing this. A hook left by an earlier
  // world thus cannot reach a freed one, and Find does not create a world just because a frame
  // runs.
  engine.Loop().Add(LoopPhase::FixedUpdate, LoopOrder::PhysicsStep, [] {
    if (World* w = Find(); w && w->mode == SimulationMode::FixedUpdate) w->Step(Time::FixedDeltaTime());
  });
  engine.Loop().Add(LoopPhase::FixedUpdate, LoopOrder::PhysicsMessages, [] {
    if (World* w = Find()) w->DeliverMessages();
  });
  engine.AddShutdownHook([] { g_world.reset(); });
}

World::~World() {
  // Events and live pairs hold references to colliders, so they are let go before the natives are
  // taken apart.
  m_events.clear();
  m_deliveryEvents.clear();
  m_live.clear();
  m_nextLive.clear();
  // The natives belong to the components, which may outlive the world. They leave Bullet and are
  // freed here, while m_world still exists to remove them from.
  for (auto& c : m_colliders) {
    if (auto& n = c.Raw()->m_native) {
      EraseStandalone(*n);
      n.reset();
    }
  }
  for (auto& b : m_bodies) {
    if (auto& n = b.Raw()->m_native) {
      EraseBody(*n);
      n.reset();
    }
  }
  m_colliders.clear();
  m_bodies.clear();
  m_world.reset();
  // The callback is a global of Bullet, so it is cleared only if it is still this one.
  if (gContactAddedCallback == &CombineMaterials) gContactAddedCallback = nullptr;
}

World& World::Get() {
  Engine* e = Engine::Current();
  if (!e) throw InvalidOperationException("Physics needs a running engine");
  // Another generation means the world belongs to an earlier engine run. It is destroyed before
  // the new one is built, because its destructor clears the global contact callback; the other way
  // round it would wipe out the one the new world had just set.
  if (!g_world || g_world->m_generation != e->Generation()) {
    g_world.reset();
    g_world = std::make_unique<World>(*e);
  }
  return *g_world;
}

World* World::Find() {
  Engine* e = Engine::Current();
  // Unlike Get, this returns null without an engine or for a world of an earlier run, and creates
  // nothing.
  if (!e || !g_world || g_world->m_generation != e->Generation()) return nullptr;
  return g_world.get();
}

void World::AddCollider(Collider* c) {
  // Adding a collider twice has no effect. The native made below starts without a Bullet object;
  // the next reconcile builds it.
  if (std::find(m_colliders.begin(), m_colliders.end(), Ref<Collider>(c)) != m_colliders.end()) return;
  m_colliders.emplace_back(c);
  if (!c->m_native) c->m_native = std::make_unique<ColliderNative>();
  m_ownersDirty = true;
}

void World::RemoveCollider(Collider* c) {
  auto it = std::find(m_colliders.begin(), m_colliders.end(), Ref<Collider>(c));
  if (it == m_colliders.end()) return;
  // Erasing the list entry may drop the last reference, and c is still used below.
  Ref<Collider> keep = *it;
  m_colliders.erase(it);
  if (c->m_native) {
    // Comes before the native is freed, since it reads the owner from it and marks that body's
    // shape for rebuilding.
    DetachFromOwner(c);
    EraseStandalone(*c->m_native);
    c->m_native.reset();
  }
  // Makes the next reconcile rebuild the parts list of every body. Those lists hold raw pointers,
  // and this collider may be gone by then.
  m_ownersDirty = true;
}

void World::AddBody(Rigidbody* b) {
  if (std::find(m_bodies.begin(), m_bodies.end(), Ref<Rigidbody>(b)) != m_bodies.end()) return;
  m_bodies.emplace_back(b);
  if (!b->m_native) b->m_native = std::make_unique<BodyNative>();
  m_ownersDirty = true;
}

void World::RemoveBody(Rigidbody* b) {
  auto it = std::find(m_bodies.begin(), m_bodies.end(), Ref<Rigidbody>(b));
  if (it == m_bodies.end()) return;
  Ref<Rigidbody> keep = *it;
  m_bodies.erase(it);
  if (auto& n = b->m_native) {
    if (n->body) {
      // Saves the motion in the component. When the body is added again, RebuildBodyShape starts
      // the new Bullet body with these velocities.
      b->m_velocity = FromBt(n->body->getLinearVelocity());
      b->m_angularVelocity = FromBt(n->body->getAngularVelocity());
    }
    for (Collider* c : n->parts) {
      if (c->m_native) c->m_native->solidPart = false;
    }
    EraseBody(*n);
    n.reset();
  }
  // Its colliders become static (or move to another body) at the next reconcile; never keep a
  // pointer to a body that may be freed.
  for (auto& c : m_colliders) {
    ColliderNative* cn = c.Raw()->m_native.get();
    // Searches by owner instead of using the parts list, because a body's triggers point to it as
    // well but are not among its parts.
    if (!cn || cn->owner != b) continue;
    EraseStandalone(*cn);
    cn->object.reset();
    cn->btShape.reset();
    cn->owner = nullptr;
    cn->solidPart = false;
    cn->assigned = false;
  }
  m_ownersDirty = true;
}

bool World::Registered(const Collider* c) const {
  // The native exists from Add to Remove, so it doubles as the mark of being registered.
  return c && !c->IsDestroyed() && c->m_native != nullptr;
}

void World::InsertBody(BodyNative& n) {
  // The flag pairs each insertion with one removal. Callers can therefore ask for either without
  // knowing the current state.
  if (n.inWorld || !n.body) return;
  m_world->addRigidBody(n.body.get());
  n.inWorld = true;
}

void World::EraseBody(BodyNative& n) {
  if (!n.inWorld) return;
  m_world->removeRigidBody(n.body.get());
  n.inWorld = false;
}

void World::InsertStandalone(ColliderNative& n) {
  if (n.inWorld || !n.object) return;
  // For pairs, Filter takes the place of Bullet's comparison of group and mask. PartSweep still
  // compares them, and these values let it see static colliders.
  m_world->addCollisionObject(n.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  n.inWorld = true;
}

void World::EraseStandalone(ColliderNative& n) {
  if (!n.inWorld) return;
  m_world->removeCollisionObject(n.object.get());
  n.inWorld = false;
}

void World::DetachFromOwner(Collider* c) {
  ColliderNative& n = *c->m_native;
  // Only marks the old body; its shape is rebuilt when ReconcileBody next runs. Must be called
  // while owner and solidPart still hold their old values.
  if (n.owner && n.solidPart) {
    if (auto& bn = n.owner->m_native) bn->shapeDirty = true;
  }
  n.solidPart = false;
}

std::unique_ptr<btCollisionShape> World::MakeShape(const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeDesc::Kind::Sphere: return std::make_unique<btSphereShape>(d.radius);
    case ShapeDesc::Kind::Box: return std::make_unique<btBoxShape>(ToBt(d.halfExtents));
    case ShapeDesc::Kind::Capsule: {
      // Bullet wants the length between the two caps. Height 2 with radius 0.5 gives 1; a height
      // of less than twice the radius gives 0, which makes a sphere.
      const float cyl = std::max(0.0f, d.height - 2 * d.radius);
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, cyl);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, cyl);
      return std::make_unique<btCapsuleShape>(d.radius, cyl);
    }
    case ShapeDesc::Kind::Convex: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounding box, which is then computed once after the last point
      // instead of once per point.
      for (const auto& p : d.points) hull->addPoint(ToBt(p), false);
      hull->recalcLocalAabb();
      // The margin pads the hull, so thin hulls get a smaller one: a half extent of 0.02 gives
      // 0.002, while 0.5 stays at the limit of 0.004.
      hull->setMargin(std::min(0.004f, SmallestHalfExtent(d) * 0.1f));
      return hull;
    }
  }
  return std::make_unique<btSphereShape>(MinimumSize);
}

// [SECTION] Reconcile

// Decides which body each collider moves with, and whether it is part of that body's shape.
void World::AssignOwners() {
  for (auto& ref : m_colliders) {
    Collider* c = ref.Raw();
    ColliderNative& n = *c->m_native;
    const Transform* parent = c->GetTransform()->Parent();
    const bool trigger = c->IsTrigger();
    // Skips the search up the hierarchy while the owners are not marked dirty and the collider's
    // own parent and trigger setting are the same as last time.
    if (!m_ownersDirty && n.assigned && parent == n.lastParent && trigger == n.trigger) continue;
    Rigidbody* owner = c->GetComponentInParent<Rigidbody>();
    // A Rigidbody without a native is not registered, so its colliders are treated as having no
    // body.
    if (owner && !owner->m_native) owner = nullptr;
    const bool solid = owner && !trigger;
    if (owner != n.owner || solid != n.solidPart || !n.assigned || trigger != n.trigger) {
      // Runs before owner and solidPart are overwritten, so the body that loses the collider is
      // rebuilt too, not just the one that gains it.
      DetachFromOwner(c);
      if (solid) owner->m_native->shapeDirty = true;
      EraseStandalone(n);
      n.object.reset();
      n.btShape.reset();
      n.owner = owner;
      n.solidPart = solid;
      n.trigger = trigger;
    }
    n.lastParent = parent;
    n.assigned = true;
  }
  if (m_ownersDirty) {
    // Any list of parts may name a collider that has left, so each body is rebuilt, not only those
    // whose owner changed above.
    for (auto& b : m_bodies) b.Raw()->m_native->shapeDirty = true;
  }
  m_ownersDirty = false;
}

void World::RebuildBodyShape(Rigidbody* rb, const Pose& pose) {
  BodyNative& n = *rb->m_native;
  // The body stays out of the world while its shape is swapped; ReconcileBody inserts it again
  // once mass, flags and proxy are set.
  EraseBody(n);
  n.parts.clear();
  for (auto& ref : m_colliders) {
    Collider* c = ref.Raw();
    if (c->m_native->owner == rb && c->m_native->solidPart) n.parts.push_back(c);
  }
  btCollisionShape* shape = nullptr;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  // One collider on the body's own object is used as the shape itself, which lets Bullet sweep it
  // as a convex body. A single collider on a child object still needs a compound to hold its
  // offset.
  n.direct = n.parts.size() == 1 && n.parts[0]->GetGameObject() == rb->GetGameObject();
  float minHalf = 1e30f;
  std::unique_ptr<btCompoundShape> compound;
  if (!n.direct && !n.parts.empty()) compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n.parts.size()));
  const Quaternion invBody = Quaternion::Inverse(pose.rotation);
  for (Collider* c : n.parts) {
    const Pose cp = WorldPose(c->GetTransform());
    bool degenerate = false;
    const Vector3 scale = CleanScale(cp.scale, degenerate);
    if (degenerate && !c->m_native->warnedScale) {
      Log::Warning(fmt::format("Collider on '{}': degenerate scale ({}, {}, {}) clamped", c->Name(), cp.scale.x,
                               cp.scale.y, cp.scale.z));
      c->m_native->warnedScale = true;
    }
    c->m_native->shape = c->Shape(scale);
    minHalf = std::min(minHalf, SmallestHalfExtent(c->m_native->shape));
    auto s = MakeShape(c->m_native->shape);
    if (compound) {
      // Expresses the part in the body's frame, without the body's scale. With no rotation, a body
      // at (1, 0, 0) and a part centred at (1, 2, 0) give (0, 2, 0).
      const Pose sp = ShapePose(c, cp);
      btTransform local(ToBt(invBody * sp.rotation), ToBt(invBody * (sp.position - pose.position)));
      compound->addChildShape(local, s.get());
    }
    // The compound keeps only raw pointers to its children, so this vector owns them. It has the
    // same order as parts, and BoundsOf relies on equal indexes.
    shapes.push_back(std::move(s));
  }
  if (n.direct) {
    shape = shapes[0].get();
    // Without a compound Bullet's origin is the shape's centre, not the transform's position. The
    // offset is added when a pose goes to Bullet and subtracted in WriteBack.
    n.directOffset = Vector3::Scale(CleanScale(pose.scale), n.parts[0]->Center());
  } else if (compound) {
    shape = compound.get();
  } else {
    // A Bullet body needs a shape even when it has no solid colliders.
    if (!n.empty) n.empty = std::make_unique<btEmptyShape>();
    shape = n.empty.get();
  }
  if (!n.body) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
    n.body = std::make_unique<btRigidBody>(info);
    n.body->setUserPointer(&n.proxy);
    // Without this flag addRigidBody would replace the body's gravity with the world's on each
    // insertion, and bodies with gravity turned off would fall.
    n.body->setFlags(n.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    n.body->setLinearVelocity(ToBt(rb->m_velocity));
    n.body->setAngularVelocity(ToBt(rb->m_angularVelocity));
    n.body->setDamping(0, 0);
    n.mass = -1;  // forces the mass and flags below
    const btTransform start(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * n.directOffset));
    n.body->setWorldTransform(start);
    n.body->setInterpolationWorldTransform(start);
  } else {
    n.body->setCollisionShape(shape);
  }
  // These assignments free the previous shapes, so the body must already point to the new one by
  // now.
  n.shapes = std::move(shapes);
  n.compound = std::move(compound);
  n.proxy.collider = n.direct ? n.parts[0] : nullptr;
  // Points to the list inside the BodyNative, not to a copy, so it stays valid when the list is
  // filled again.
  n.proxy.parts = n.direct ? nullptr : &n.parts;
  n.proxy.body = rb;
  n.body->setCollisionFlags((n.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK));
  // Zero turns continuous collision off for a body without parts, and minHalf would otherwise
  // still be 1e30.
  if (n.parts.empty()) minHalf = 0;
  // Fast small bodies sweep a sphere just inside their thinnest part, so they cannot pass walls
  // (compound bodies from each part's centre, in SweptWorld).
  n.body->setCcdMotionThreshold(minHalf > 0 ? minHalf : 0);
  // A box with half extents (0.5, 0.1, 0.5) is swept once it moves more than 0.1 in a step, with a
  // sphere of radius 0.09.
  n.body->setCcdSweptSphereRadius(minHalf > 0 ? minHalf * 0.9f : 0);
  // Marks the mass as unset, so ReconcileBody computes mass and inertia again for the new shape.
  n.mass = -1;
  n.shapeDirty = false;
}

void World::ReconcileBody(Rigidbody* rb) {
  BodyNative& n = *rb->m_native;
  const Pose pose = WorldPose(rb->GetTransform());
  // Shape: rebuilt when a part's shape changes (its fields or its world scale); a part that moved
  // within the body (an animated child) is moved in the compound.
  if (!n.shapeDirty) {
    const Quaternion invBody = Quaternion::Inverse(pose.rotation);
    for (size_t i = 0; i < n.parts.size(); ++i) {
      Collider* c = n.parts[i];
      bool degenerate = false;
      const Pose cp = c->GetGameObject() == rb->GetGameObject() ? pose : WorldPose(c->GetTransform());
      // Compares the collider's current description with the one last built, so a changed size or
      // scale is found here without the setter having to report it.
      if (!(c->Shape(CleanScale(cp.scale, degenerate)) == c->m_native->shape)) {
        n.shapeDirty = true;
        break;
      }
      if (!n.compound) continue;
      const Pose sp = ShapePose(c, cp);
      const btTransform local(ToBt(invBody * sp.rotation), ToBt(invBody * (sp.position - pose.position)));
      const btTransform& was = n.compound->getChildTransform(static_cast<int>(i));
      // A quaternion and its negative are the same rotation, hence the absolute value of the dot
      // product. The first limit is squared: 1e-12 means a shift of 1e-6.
      if ((local.getOrigin() - was.getOrigin()).length2() > 1e-12f ||
          std::fabs(std::fabs(local.getRotation().dot(was.getRotation())) - 1.0f) > 1e-7f) {
        n.compound->updateChildTransform(static_cast<int>(i), local, true);
      }
    }
    // In the direct case the centre is not part of the Bullet shape but sits in directOffset,
    // which only a rebuild updates.
    if (n.direct && !n.shapeDirty && !(Vector3::Scale(CleanScale(pose.scale), n.parts[0]->Center()) == n.directOffset)) {
      n.shapeDirty = true;
    }
  }
  const int layer = rb->GetGameObject()->Layer();
  const bool rebuild = n.shapeDirty;
  const bool kinematic = rb->m_isKinematic;
  float mass = rb->m_mass;
  if (!(std::isfinite(mass) && mass > 0)) {
    if (!n.warnedMass) Log::Warning(fmt::format("Rigidbody on '{}': mass {} is not positive; using 1", rb->Name(), mass));
    n.warnedMass = true;
    mass = 1.0f;
  }
  // Lists what Filter or Bullet looks at when the body is inserted. Changing any of it in place
  // would leave the pairs made earlier as they were.
  const bool reinsert = rebuild || kinematic != n.kinematic || layer != n.layer || m_filtersDirty || n.mass < 0;
  if (reinsert) EraseBody(n);
  if (rebuild) RebuildBodyShape(rb, pose);
  btRigidBody& body = *n.body;

  if (n.mass < 0 || kinematic != n.kinematic || mass != n.mass || rebuild) {
    if (kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Zero mass keeps collisions from pushing the body, and turning deactivation off keeps it
      // awake to meet whatever its transform moves it into.
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      // A body not yet configured has mass -1 and skips this, so it keeps the velocities
      // RebuildBodyShape gave it.
      if (n.kinematic && n.mass >= 0) {
        // Leaving kinematic: start at rest where the transform is.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      // A body without parts keeps zero inertia, which Bullet takes as unable to turn, so torques
      // do not spin it.
      if (!n.parts.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.updateInertiaTensor();
      // setActivationState cannot leave DISABLE_DEACTIVATION; only the forced form lets a body
      // that was kinematic fall asleep again.
      if (body.getActivationState() == DISABLE_DEACTIVATION || n.mass < 0) body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
    }
    if (kinematic != n.kinematic) {
      // Forces pending on a body made dynamic were added after the switch (which dropped the older
      // ones): they act in this step. A body made kinematic keeps none.
      if (kinematic) rb->m_force = rb->m_torque = rb->m_torqueImpulse = rb->m_velocityChange = rb->m_angularVelocityChange = Vector3::Zero();
      // Makes the pose check below count the body as moved, so a body that turns dynamic starts
      // from its transform.
      n.hasWritten = false;
    }
    n.kinematic = kinematic;
    n.mass = mass;
    // Values that cannot match: -1 stands for no real set of constraints and NaN differs from
    // everything. Both blocks below therefore run again after the mass has been set.
    n.constraints = static_cast<RigidbodyConstraints>(-1);
    n.gravity = Vector3(NAN, NAN, NAN);
  }
  if (rb->m_constraints != n.constraints) {
    const auto c = rb->m_constraints;
    // A factor of 0 locks an axis: FreezePositionY alone gives (1, 0, 1).
    body.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                    HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                    HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    n.constraints = c;
  }
  const Vector3 g = (rb->m_useGravity && !kinematic) ? gravity : Vector3::Zero();
  if (!(g.x == n.gravity.x && g.y == n.gravity.y && g.z == n.gravity.z)) {
    body.setGravity(ToBt(g));
    n.gravity = g;
    // A sleeping body is woken, or it would hang in place when gravity is switched on or turned
    // round.
    if (rb->m_useGravity) body.activate(true);
  }
  n.useGravity = rb->m_useGravity;
  n.layer = layer;
  n.proxy.layer = layer;
  n.proxy.dynamic = !kinematic;
  n.proxy.trigger = false;

  // Pose: kinematic bodies follow the transform; a dynamic body moved by code is teleported.
  const btVector3 origin = ToBt(pose.position + pose.rotation * n.directOffset);
  if (kinematic) {
    body.setWorldTransform(btTransform(ToBt(pose.rotation), origin));
  } else {
    // The comparison is exact on purpose: WriteBack stores the pose as read back from the
    // transform, so an untouched transform matches to the last bit. A looser test would miss small
    // moves made by code; treating every pose as moved would keep the body from sleeping.
    const bool moved = !n.hasWritten || !(pose.position.x == n.written.position.x &&
                                          pose.position.y == n.written.position.y &&
                                          pose.position.z == n.written.position.z &&
                                          pose.rotation.x == n.written.rotation.x &&
                                          pose.rotation.y == n.written.rotation.y &&
                                          pose.rotation.z == n.written.rotation.z &&
                                          pose.rotation.w == n.written.rotation.w);
    if (moved) {
      const btTransform t(ToBt(pose.rotation), origin);
      body.setWorldTransform(t);
      body.setInterpolationWorldTransform(t);
      body.activate(true);
    }
  }
  if (!n.inWorld) {
    InsertBody(n);
    // Comes last because the steps above wake the body. The request is used up at this insertion,
    // whether or not it could be met.
    if (rb->m_wantSleep && !kinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.setActivationState(ISLAND_SLEEPING);
    }
    rb->m_wantSleep = false;
  } else if (reinsert) {
    InsertBody(n);
  }
}

void World::ReconcileStandalone(Collider* c) {
  ColliderNative& n = *c->m_native;
  // Solid parts live inside their body's shape. What remains are colliders without a body, and
  // triggers.
  if (n.solidPart) return;
  const Pose objectPose = WorldPose(c->GetTransform());
  bool degenerate = false;
  const Vector3 scale = CleanScale(objectPose.scale, degenerate);
  if (degenerate && !n.warnedScale) {
    Log::Warning(fmt::format("Collider on '{}': degenerate scale ({}, {}, {}) clamped", c->Name(), objectPose.scale.x,
                             objectPose.scale.y, objectPose.scale.z));
    n.warnedScale = true;
  }
  ShapeDesc desc = c->Shape(scale);
  const int layer = c->GetGameObject()->Layer();
  const bool rebuild = !n.object || !(desc == n.shape);
  // The owner's kinematic state counts too, because Filter reads the dynamic flag from this
  // collider's proxy.
  const bool reinsert = rebuild || layer != n.proxy.layer || m_filtersDirty ||
                        (n.owner && n.owner->m_native && n.proxy.dynamic != !n.owner->m_isKinematic);
  if (reinsert) EraseStandalone(n);
  if (rebuild) {
    n.shape = std::move(desc);
    auto shape = MakeShape(n.shape);
    if (!n.object) {
      n.object = std::make_unique<btCollisionObject>();
      n.object->setUserPointer(&n.proxy);
    }
    // Set before the next line frees the old shape.
    n.object->setCollisionShape(shape.get());
    n.btShape = std::move(shape);
  }
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (n.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body moves with that body's transform, so Bullet must treat it as kinematic; a
  // collider without a body is static.
  flags |= n.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  n.object->setCollisionFlags(flags);
  // Bullet skips pairs in which both sides are inactive. Keeping the trigger awake lets it go on
  // reporting a body that sleeps inside it.
  if (n.owner) n.object->forceActivationState(DISABLE_DEACTIVATION);
  n.proxy.collider = c;
  n.proxy.parts = nullptr;
  n.proxy.body = n.owner;
  n.proxy.layer = layer;
  n.proxy.trigger = n.trigger;
  n.proxy.dynamic = n.owner && !n.owner->m_isKinematic;
  const Pose sp = ShapePose(c, objectPose);
  n.object->setWorldTransform(btTransform(ToBt(sp.rotation), ToBt(sp.position)));
  // Inserted last, because insertion may form pairs at once and Filter then reads the proxy filled
  // in above.
  if (reinsert) InsertStandalone(n);
}

void World::Reconcile() {
  // Owners come first, since they mark the shapes that ReconcileBody rebuilds. The filter flag is
  // cleared at the end because both loops read it.
  AssignOwners();
  for (auto& b : m_bodies) ReconcileBody(b.Raw());
  for (auto& c : m_colliders) ReconcileStandalone(c.Raw());
  m_filtersDirty = false;
}

void World::SyncForQuery() {
  // Lets a query see transforms and settings changed since the last step. The bounding boxes are
  // refreshed as well, because the ray looks for candidates through them.
  Reconcile();
  m_world->updateAabbs();
}

// [SECTION] Step

void World::ApplyForces(float dt) {
  for (auto& ref : m_bodies) {
    Rigidbody* rb = ref.Raw();
    BodyNative& n = *rb->m_native;
    btRigidBody& body = *n.body;
    if (n.kinematic) {
      n.preVelocity = Vector3::Zero();
      continue;
    }
    const bool pushed = !(IsZero(rb->m_force) && IsZero(rb->m_torque) && IsZero(rb->m_torqueImpulse) &&
                          IsZero(rb->m_velocityChange) && IsZero(rb->m_angularVelocityChange));
    if (pushed) {
      body.activate(true);
      // setLinearVelocity and setAngularVelocity take values as they are, so the frozen axes are
      // masked by hand here. Bullet applies the factors itself in the force and torque calls.
      const btVector3 lf = body.getLinearFactor(), af = body.getAngularFactor();
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb->m_velocityChange) * lf);
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(rb->m_angularVelocityChange) * af);
      body.applyCentralForce(ToBt(rb->m_force));
      body.applyTorque(ToBt(rb->m_torque));
      body.applyTorqueImpulse(ToBt(rb->m_torqueImpulse));
      // Pushes act for one step only; without this they would be added again in the next.
      rb->m_force = rb->m_torque = rb->m_torqueImpulse = rb->m_velocityChange = rb->m_angularVelocityChange = Vector3::Zero();
    }
    // Dividing keeps even a large drag from reversing the motion. At 10 m/s with drag 5 and a step
    // of 0.02, the speed becomes 10 / 1.1, about 9.09.
    if (body.isActive()) {
      // Drag per step: v / (1 + dt * drag).
      if (rb->m_drag > 0) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + dt * rb->m_drag)));
      if (rb->m_angularDrag > 0)
        body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + dt * rb->m_angularDrag)));
    }
    // Taken after pushes and drag but before the solver runs. SendSide needs the speed of the
    // approach, and after the step the impact has already changed it.
    n.preVelocity = FromBt(body.getLinearVelocity());
  }
}

void World::WriteBack() {
  for (auto& ref : m_bodies) {
    Rigidbody* rb = ref.Raw();
    BodyNative& n = *rb->m_native;
    // For kinematic bodies the transform is the source, so nothing flows back.
    if (n.kinematic) continue;
    btRigidBody& body = *n.body;
    // A sleeping body has not moved, but one without a stored pose is still written once.
    if (!body.isActive() && n.hasWritten) continue;
    const btTransform& t = body.getWorldTransform();
    const Quaternion rot = FromBt(t.getRotation());
    Vector3 pos = FromBt(t.getOrigin());
    if (n.direct) pos = pos - rot * n.directOffset;
    if (!Finite(pos) || !std::isfinite(rot.w)) {
      // A body that lost its numbers is put back where it was, at rest.
      Log::Warning(fmt::format("Rigidbody on '{}': simulation diverged; the body was stopped", rb->Name()));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      // The transform still holds the last good pose, and clearing the flag makes the next
      // reconcile teleport the body there.
      n.hasWritten = false;
      continue;
    }
    Transform* tr = rb->GetTransform();
    SetWorldPose(tr, pos, rot);
    // Read back instead of storing pos and rot: the trip through the parent's space rounds the
    // numbers, and ReconcileBody would take the difference for a move made by code.
    n.written = WorldPose(tr);
    n.hasWritten = true;
  }
}

void World::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Also creates missing Bullet bodies, which ApplyForces and WriteBack use without a null check.
  Reconcile();
  ApplyForces(dt);
  // Zero substeps make Bullet advance by exactly dt in one go, without its own fixed step and
  // accumulator.
  m_world->stepSimulation(dt, 0);
  ++stepCount;
  simulatedTime += dt;
  m_lastDt = dt;
  WriteBack();
  GatherContacts();
}

// [SECTION] Contacts

void World::GatherContacts() {
  m_stepPairs.clear();
  m_contacts.clear();
  const int manifolds = m_dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Proxy* p0 = ProxyOf(m->getBody0());
    const Proxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1) continue;
    const bool trigger = p0->trigger || p1->trigger;
    const size_t firstPair = m_stepPairs.size();
    // The pairs of this manifold (a compound body may bring several), then each pair's contacts.
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // A manifold can keep points whose surfaces have already parted a little; these do not count
      // as touching.
      if (pt.getDistance() > ContactOffset) continue;
      Collider* c0 = p0->ColliderAt(pt.m_index0);
      Collider* c1 = p1->ColliderAt(pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Ordering by instance id gives a pair the same key whichever side Bullet lists first. Ids
      // 12 and 7 become a = 7 and b = 12, with 7 in the upper half of the key. The casts to
      // uint32_t keep a negative id from spilling into that half.
      const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      const PairKey key{(static_cast<uint64_t>(static_cast<uint32_t>(a->GetInstanceID())) << 32) |
                        static_cast<uint32_t>(b->GetInstanceID())};
      // Looks only among this manifold's pairs; the same pair from another manifold is merged
      // after the sort.
      size_t k = firstPair;
      while (k < m_stepPairs.size() && !(m_stepPairs[k].key == key)) ++k;
      if (k == m_stepPairs.size()) m_stepPairs.push_back(StepPair{key, a, b, trigger, 0, 0});
    }
    for (size_t k = firstPair; k < m_stepPairs.size(); ++k) {
      StepPair& pair = m_stepPairs[k];
      // Contacts are stored pair by pair, so firstContact and contactCount mark one unbroken run
      // in m_contacts. Trigger pairs keep a count of 0.
      pair.firstContact = static_cast<uint32_t>(m_contacts.size());
      if (trigger) continue;
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > ContactOffset) continue;
        Collider* c0 = p0->ColliderAt(pt.m_index0);
        Collider* c1 = p1->ColliderAt(pt.m_index1);
        const bool swap = c0 == pair.b;
        if (!((c0 == pair.a && c1 == pair.b) || (swap && c1 == pair.a))) continue;
        // Seen from a, the normal points from b towards a.
        Vector3 normal = FromBt(pt.m_normalWorldOnB);
        if (swap) normal = -normal;
        const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        m_contacts.push_back(ContactPoint{FromBt(mid), normal, pt.getDistance(), pair.a, pair.b});
        ++pair.contactCount;
      }
    }
  }
  // The walk below needs both lists in key order. m_live has it already, because the previous walk
  // built it in that order.
  std::sort(m_stepPairs.begin(), m_stepPairs.end(), [](const StepPair& x, const StepPair& y) { return x.key < y.key; });
  // One pair can come from two manifolds (a compound meeting two objects is one each): merge duplicates.
  // Compare with the pairs of the last step: new ones enter, kept ones stay, missing ones exit.
  m_events.clear();
  m_nextLive.clear();
  // Walks both sorted lists side by side. Step pairs A and B against live pairs B and C give Enter
  // for A, Stay for B and Exit for C.
  size_t i = 0, j = 0;
  while (i < m_stepPairs.size() || j < m_live.size()) {
    if (i < m_stepPairs.size() && i + 1 < m_stepPairs.size() && m_stepPairs[i + 1].key == m_stepPairs[i].key) {
      // Duplicate: the later one's contacts are dropped from the message (the first manifold's are kept).
      m_stepPairs.erase(m_stepPairs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      continue;
    }
    const bool haveStep = i < m_stepPairs.size();
    const bool haveLive = j < m_live.size();
    if (haveStep && (!haveLive || m_stepPairs[i].key < m_live[j].key)) {
      const StepPair& s = m_stepPairs[i++];
      m_events.push_back(Event{EventKind::Enter, s.trigger, Ref<Collider>(s.a), Ref<Collider>(s.b), s.firstContact, s.contactCount});
      m_nextLive.push_back(LivePair{s.key, Ref<Collider>(s.a), Ref<Collider>(s.b), s.trigger});
    } else if (haveLive && (!haveStep || m_live[j].key < m_stepPairs[i].key)) {
      LivePair& l = m_live[j++];
      // A pair whose collider was disabled or destroyed ends without a message.
      if (Registered(l.a.Raw()) && Registered(l.b.Raw()) && l.a.Raw()->IsActiveAndEnabled() &&
          l.b.Raw()->IsActiveAndEnabled()) {
        m_events.push_back(Event{EventKind::Exit, l.trigger, l.a, l.b, 0, 0});
      }
    } else {
      const StepPair& s = m_stepPairs[i++];
      LivePair& l = m_live[j++];
      // Copies the references before the next line moves l away.
      m_events.push_back(Event{EventKind::Stay, s.trigger, l.a, l.b, s.firstContact, s.contactCount});
      m_nextLive.push_back(std::move(l));
    }
  }
  m_live.swap(m_nextLive);
}


// [SECTION] Delivery

namespace {
// True when go has a behaviour that could hear a message. Most bodies have none, and this runs for
// every contact of every step, so the answer is kept until the component list changes.
bool HasListeners(const GameObject* go, ColliderNative* cache) {
  const auto& components = go->Components();
  const Component* last = components.empty() ? nullptr : components.back().Raw();
  // The object is part of the check because the cache sits on a collider while go may be its
  // body's object: a collider moved to another body has to ask again.
  if (cache && cache->listenerObject == go && cache->listenerCount == components.size() && cache->listenerLast == last) {
    return cache->hasListeners;
  }
  bool any = false;
  for (const auto& c : components) any = any || dynamic_cast<const MonoBehaviour*>(c.Raw()) != nullptr;
  if (cache) {
    cache->listenerObject = go;
    cache->listenerCount = components.size();
    cache->listenerLast = last;
    cache->hasListeners = any;
  }
  return any;
}
}  // namespace

void World::SendSide(const Event& e, bool fromA, const std::vector<ContactPoint>& contacts) {
  Collider* self = fromA ? e.a.Raw() : e.b.Raw();
  Collider* other = fromA ? e.b.Raw() : e.a.Raw();
  // An earlier handler of the same batch may have destroyed either side.
  if (self->IsDestroyed() || other->IsDestroyed()) return;
  Rigidbody* selfBody = self->AttachedRigidbody();
  Rigidbody* otherBody = other->AttachedRigidbody();
  // With a body, its object gets the message in place of the collider's own, so behaviours on a
  // child that only holds a collider are not called here.
  GameObject* go = selfBody ? selfBody->GetGameObject() : self->GetGameObject();
  if (!go || go->IsDestroyed()) return;
  // Behaviours hear first, then the object's reactive streams (which may have listeners without
  // any behaviour on the object).
  const bool behaviours = HasListeners(go, self->m_native.get());
  Ref<GameObject> keep(go);
  if (!e.trigger) {
    const Vector3 vs = (selfBody && selfBody->m_native) ? selfBody->m_native->preVelocity : Vector3::Zero();
    const Vector3 vo = (otherBody && otherBody->m_native) ? otherBody->m_native->preVelocity : Vector3::Zero();
    // The other side's velocity minus this side's: falling at (0, -5, 0) onto a static floor gives
    // (0, 5, 0).
    CollisionBuilder::Set(m_collision, self, other, otherBody, vo - vs);
    auto& out = CollisionBuilder::Contacts(m_collision);
    for (uint32_t k = 0; k < e.contactCount; ++k) {
      ContactPoint cp = contacts[e.firstContact + k];
      // Contacts are recorded as seen from a, so for b the normal is reversed and the colliders
      // trade places.
      if (!fromA) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
      out.push_back(cp);
    }
  }
  const auto& components = go->Components();
  // The size is read on each turn because a handler may add or remove components.
  for (size_t k = 0; behaviours && k < components.size(); ++k) {
    auto* mb = dynamic_cast<MonoBehaviour*>(components[k].Raw());
    if (!mb || mb->IsDestroyed()) continue;
    const Ref<MonoBehaviour> hold(mb);  // a handler may destroy its own behaviour
    if (go->IsDestroyed() || self->IsDestroyed() || other->IsDestroyed()) return;
    Lifecycle::Guarded([&] {
      if (e.trigger) {
        switch (e.kind) {
          case EventKind::Enter: mb->OnTriggerEnter(*other); break;
          case EventKind::Stay: mb->OnTriggerStay(*other); break;
          case EventKind::Exit: mb->OnTriggerExit(*other); break;
        }
      } else {
        switch (e.kind) {
          case EventKind::Enter: mb->OnCollisionEnter(m_collision); break;
          case EventKind::Stay: mb->OnCollisionStay(m_collision); break;
          case EventKind::Exit: mb->OnCollisionExit(m_collision); break;
        }
      }
    });
  }
  if (go->IsDestroyed() || self->IsDestroyed() || other->IsDestroyed()) return;
  Lifecycle::Guarded([&] {
    if (e.trigger) {
      switch (e.kind) {
        case EventKind::Enter: rx::PublishTriggerEnter(go, *other); break;
        case EventKind::Stay: rx::PublishTriggerStay(go, *other); break;
        case EventKind::Exit: rx::PublishTriggerExit(go, *other); break;
      }
    } else {
      switch (e.kind) {
        case EventKind::Enter: rx::PublishCollisionEnter(go, m_collision); break;
        case EventKind::Stay: rx::PublishCollisionStay(go, m_collision); break;
        case EventKind::Exit: rx::PublishCollisionExit(go, m_collision); break;
      }
    }
  });
}

void World::DeliverMessages() {
  // A handler may call Simulate, which ends up here again. The inner call returns at once, and the
  // outer loop picks up what its step queued.
  if (m_delivering) return;
  m_delivering = true;
  // Handlers may change the world or step it (script mode): deliver from private copies, then
  // whatever those nested steps queued.
  std::vector<Event>& events = m_deliveryEvents;
  std::vector<ContactPoint>& contacts = m_deliveryContacts;
  while (!m_events.empty()) {
    // The swap leaves m_events empty for nested steps to fill. The contacts are copied because a
    // nested step clears m_contacts while these events still index into them.
    events.swap(m_events);
    contacts.assign(m_contacts.begin(), m_contacts.end());
    for (const Event& e : events) {
      SendSide(e, true, contacts);
      SendSide(e, false, contacts);
    }
    events.clear();
  }
  m_delivering = false;
}

// [SECTION] Queries

bool World::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, uint32_t mask,
                    QueryTriggerInteraction triggers) {
  // Infinity is a valid maxDistance, so only NaN is turned away.
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    Log::Warning("Physics.Raycast: non-finite ray ignored");
    return false;
  }
  const float len = direction.Magnitude();
  // Tested before SyncForQuery, so a ray that cannot hit anything costs no reconcile.
  if (len < 1e-12f || !(maxDistance > 0)) return false;
  SyncForQuery();
  const Vector3 dir = direction / len;
  // An infinite ray is cut at a distance far beyond any playfield.
  const float reach = std::min(maxDistance, 1e6f);
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  struct Callback final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal;
    // Lets every object through, because layers belong to colliders and the parts of one compound
    // may be on different layers.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const Proxy* p = ProxyOf(r.m_collisionObject);
      // For a compound, Bullet passes the child's number in m_triangleIndex. Without shape info,
      // -1 serves, as a single collider ignores the index.
      Collider* c = p ? p->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
      // Returning the fraction unchanged keeps the ray at its present length, so a collider that
      // is filtered out does not hide those behind it.
      if (!c || c->IsDestroyed()) return m_closestHitFraction;
      if ((mask & LayerMask::Bit(c->GetGameObject()->Layer())) == 0) return m_closestHitFraction;
      if (c->IsTrigger() && !triggers) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.mask = mask;
  cb.triggers = hitTriggers;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  m_world->rayTest(from, to, cb);
  if (!cb.collider) return false;
  if (hit) {
    // The fraction runs from 0 to 1 along the ray: 0.25 of a reach of 100 is a distance of 25.
    hit->distance = cb.m_closestHitFraction * reach;
    hit->point = origin + dir * hit->distance;
    hit->normal = FromBt(cb.normal.normalized());
    hit->collider = cb.collider;
  }
  return true;
}

engine::Bounds World::BoundsOf(const Collider* c) {
  // Does not reconcile, so the box reflects the last step or query. A collider Bullet does not
  // know yet gets a box of zero size at its object's position.
  engine::Bounds out(c->GetTransform()->Position(), Vector3::Zero());
  const ColliderNative* n = c->m_native.get();
  if (!n) return out;
  btVector3 lo, hi;
  if (n->object && !n->solidPart) {
    n->object->getCollisionShape()->getAabb(n->object->getWorldTransform(), lo, hi);
  } else if (n->solidPart && n->owner && n->owner->m_native && n->owner->m_native->body) {
    const BodyNative& bn = *n->owner->m_native;
    const auto it = std::find(bn.parts.begin(), bn.parts.end(), c);
    // A collider may be missing from the list until its body has been rebuilt.
    if (it == bn.parts.end()) return out;
    const size_t index = static_cast<size_t>(it - bn.parts.begin());
    if (bn.direct) {
      bn.body->getCollisionShape()->getAabb(bn.body->getWorldTransform(), lo, hi);
    } else {
      // A child's pose is relative to the body, so the two transforms are multiplied to place its
      // shape in the world.
      const btTransform t = bn.body->getWorldTransform() * bn.compound->getChildTransform(static_cast<int>(index));
      bn.shapes[index]->getAabb(t, lo, hi);
    }
  } else {
    return out;
  }
  out.SetMinMax(FromBt(lo), FromBt(hi));
  return out;
}

}  // namespace engine::physics
