// Throwable objects in a real world: first contacts, merges, resets, water, pokes and holders.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/anim/Constraint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FloatingBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WaterSurface.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/ObjectPokeMessage.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace game {
namespace {

using engine::Vector3;
using testing::GameplayWorld;

using ThrowableObjectTest = GameplayWorld;

// Places pooled objects in a stepped world and checks what their contacts publish and what state
// they are left in. GameplayWorld's helpers set the scene: MakeSpawner fills the pools, Take hands
// out an object, and Throw also makes it live, dynamic and able to collide. Merging needs two live
// objects of a kind; they shrink, return to their pool and leave one record with the spawner. The
// other tests cover returns, water, pokes and changes of holder, which act on objects just taken
// and not thrown.
TEST_F(ThrowableObjectTest, TheFirstContactIsReportedOnce) {
  struct Case {
    const char* name;
    bool wallFirst;
    int ground;
    int kind;
  };
  // A ground touch and a touch of anything else share one first report, so each case expects a
  // single message of one sort. The wall is untagged, yet touching it counts as a kind contact.
  const Case cases[] = {{"ground first", false, 1, 0}, {"wall first", true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place, so the listeners' pointer to m_heard stays valid while the counts start
    // again from zero.
    m_heard = {};
    engine::GameObject* ground = Ground();
    engine::GameObject* wall = Box("Wall", Vector3(0.3f, 0.3f, 0), Vector3(0.05f, 0.6f, 1));
    ThrowableSpawner* spawner = MakeSpawner();
    ThrowableObject* object = Throw(spawner, 3, Vector3(c.wallFirst ? 0.2f : 0.0f, 0.2f, 0),
                                    c.wallFirst ? Vector3(2.0f, 0, 0) : Vector3());
    m_world.StepSeconds(1.0f);
    EXPECT_EQ(m_heard.ground, c.ground);
    EXPECT_EQ(m_heard.kindContact, c.kind);
    EXPECT_FALSE(object->IsAwaitingFirstContact());
    EXPECT_FLOAT_EQ(object->Body()->Mass(), spawner->KindSettings()->Kinds()[3].m_groundMass)
        << "every ground touch sets the kind's ground mass";

    // A later touch of another kind's object (not thrown itself) reports nothing.
    ThrowableObject* other = Throw(spawner, 1, object->GetTransform()->Position() + Vector3(0, 0.3f, 0), Vector3());
    // Switched off before the world steps, so the new object touches nothing while live. Its kind,
    // 1, also differs from 3, which rules out a merge.
    other->SetLive(false);
    m_world.StepSeconds(1.0f);
    EXPECT_EQ(m_heard.ground, c.ground);
    EXPECT_EQ(m_heard.kindContact, c.kind);
    engine::Object::Destroy(spawner->GetGameObject());
    engine::Object::Destroy(ground);
    engine::Object::Destroy(wall);
    // Destroy is deferred, so these steps clear the old spawner, ground and wall before the next
    // case builds its own.
    m_world.Step(2);
  }
}

TEST_F(ThrowableObjectTest, TwoLiveObjectsOfAKindMergeIntoOneRecord) {
  Ground();
  ThrowableSpawner* spawner = MakeSpawner();
  spawner->SetEnabled(false);  // keep the record where the test can read it
  const float radius = 0.5f * spawner->KindSettings()->Kinds()[3].m_containerScale.x;
  ThrowableObject* a = Throw(spawner, 3, Vector3(-0.1f, radius, 0), Vector3(1.0f, 0, 0));
  ThrowableObject* b = Throw(spawner, 3, Vector3(0.1f, radius, 0), Vector3(-1.0f, 0, 0));
  // Read before the contact, because the merge changes the scale.
  const Vector3 base = a->GetTransform()->LocalScale();
  ASSERT_TRUE(m_world.StepUntil([&] { return !a->IsLive() && !b->IsLive(); }, 120));
  EXPECT_TRUE(a->Body()->IsKinematic());
  EXPECT_TRUE(b->Body()->IsKinematic());
  EXPECT_FALSE(a->IsColliderEnabled());
  EXPECT_FALSE(b->IsColliderEnabled());
  // Both bodies are kinematic by now and stay where they are, so this midpoint can be compared
  // with the one stored when the shrink ends.
  const Vector3 midpoint = (a->GetTransform()->Position() + b->GetTransform()->Position()) * 0.5f;

  // After 0.25 s the shrink is under way and the objects are still in use. By 0.55 s it has ended
  // at half the starting scale, and both are back in the pool.
  m_world.StepSeconds(0.25f);
  EXPECT_TRUE(a->IsInUse());
  EXPECT_LT(a->GetTransform()->LocalScale().x, base.x);
  m_world.StepSeconds(0.3f);
  EXPECT_FALSE(a->IsInUse());
  EXPECT_FALSE(b->IsInUse());
  EXPECT_NEAR(a->GetTransform()->LocalScale().x, base.x * 0.5f, 1e-5f);
  EXPECT_NEAR(b->GetTransform()->LocalScale().x, base.x * 0.5f, 1e-5f);
  EXPECT_FALSE(a->GetGameObject()->ActiveSelf()) << "back in the pool";

  // Both objects take part in the contact, but the pair must leave a single record.
  ASSERT_EQ(spawner->PendingMerges().size(), 1u);
  const MergeRecord& record = spawner->PendingMerges()[0];
  EXPECT_EQ(record.m_kind, 4);
  EXPECT_NEAR((record.m_midpoint - midpoint).Magnitude(), 0.0f, 1e-4f);
  // Either object may have handled the contact first, so the ids are accepted in both orders.
  const bool aFirst = record.m_firstId == a->Id();
  EXPECT_EQ(aFirst ? record.m_secondId : record.m_firstId, b->Id());
  // The first handler's velocity as the contact left it (the solver has already slowed it).
  EXPECT_LT(std::abs(record.m_velocity.x), 1.0f);
  // The lookup has to find the pair without knowing which id was stored first.
  EXPECT_EQ(spawner->IndexOfMerge(b->Id(), a->Id()), 0);
}

TEST_F(ThrowableObjectTest, AHeldPartnerDoesNotMerge) {
  Ground();
  ThrowableSpawner* spawner = MakeSpawner();
  const float radius = 0.5f * spawner->KindSettings()->Kinds()[2].m_containerScale.x;
  // Taken but never set live. Its collider is on and it lies in the thrown object's path, so only
  // its state prevents the merge.
  ThrowableObject* held = spawner->Take(2, nullptr, Vector3(0.1f, radius, 0), false);
  held->SetKinematic(true);
  held->SetColliderEnabled(true);
  ThrowableObject* live = Throw(spawner, 2, Vector3(-0.1f, radius, 0), Vector3(1.0f, 0, 0));
  m_world.StepSeconds(1.0f);
  EXPECT_TRUE(live->IsLive());
  EXPECT_TRUE(held->IsInUse());
  EXPECT_TRUE(live->IsInUse());
  EXPECT_TRUE(m_heard.merges.empty());
}

TEST_F(ThrowableObjectTest, AResetDuringTheShrinkStoresNothing) {
  Ground();
  ThrowableSpawner* spawner = MakeSpawner();
  const float radius = 0.5f * spawner->KindSettings()->Kinds()[1].m_containerScale.x;
  ThrowableObject* a = Throw(spawner, 1, Vector3(-0.1f, radius, 0), Vector3(1.0f, 0, 0));
  ThrowableObject* b = Throw(spawner, 1, Vector3(0.1f, radius, 0), Vector3(-1.0f, 0, 0));
  ASSERT_TRUE(m_world.StepUntil([&] { return !a->IsLive() && !b->IsLive(); }, 120));
  // 0.2 s is still inside the shrink, which the test above finds running at 0.25 s.
  m_world.StepSeconds(0.2f);
  MessageChannel<PlayfieldResetMessage>::PublishSignal();
  EXPECT_FALSE(a->IsInUse());
  EXPECT_FALSE(b->IsInUse());
  // Runs well past the time the shrink would have ended, so a late finish would show up as a
  // record or a merge event.
  m_world.StepSeconds(1.0f);
  EXPECT_TRUE(spawner->PendingMerges().empty());
  EXPECT_TRUE(m_heard.merges.empty());
  // The pool starts with 10 objects. Two were taken, leaving 8, and one return each makes 10
  // again; a second return would push the count higher.
  EXPECT_EQ(spawner->Pools()[1].Count(), 10) << "both are back once";
}

TEST_F(ThrowableObjectTest, ReturningTwiceKeepsOneEntryInThePool) {
  ThrowableSpawner* spawner = MakeSpawner();
  ThrowableObject* object = spawner->Take(0, nullptr, Vector3(), false);
  EXPECT_EQ(spawner->Pools()[0].Count(), 9);
  object->ReturnToPool();
  object->ReturnToPool();
  EXPECT_EQ(spawner->Pools()[0].Count(), 10);
  // A doubled entry would let two takes hand out the same object.
  EXPECT_NE(spawner->Take(0, nullptr, Vector3(), false), spawner->Take(0, nullptr, Vector3(), false));
}

// Adds a pool of water to the world. The trigger box is 1 high and centred on the origin, so it
// reaches from -0.5 to 0.5 while the surface lies at 0. An object can therefore be inside the
// trigger and still above the water.
class WaterTest : public GameplayWorld {
 protected:
  engine::WaterSurface* MakeWater() {
    engine::GameObject* go = engine::GameObject::Create("Water");
    go->SetLayer(engine::LayerMask::Water);
    auto* water = go->AddComponent<engine::WaterSurface>();
    // Waves this small cannot decide the outcome, since the test places objects 0.3 above and 0.2
    // below the surface.
    water->SetWaveHeight(0.01f);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(4, 1, 4));
    box->SetTrigger(true);
    return water;
  }
  // A held object placed at height y inside the water's trigger.
  ThrowableObject* Place(ThrowableSpawner* spawner, float y) {
    ThrowableObject* object = spawner->Take(0, nullptr, Vector3(0, y, 0), false);
    // Kinematic, so gravity does not move it and it stays at the height the test chose.
    object->SetKinematic(true);
    object->SetColliderEnabled(true);
    return object;
  }
};

TEST_F(WaterTest, AnObjectBelowTheSurfaceSplashesOnceAndFloats) {
  MakeWater();
  ThrowableSpawner* spawner = MakeSpawner();
  // From here physics advances only through the Simulate calls, which lets the test count the
  // steps exactly.
  engine::Physics::SetSimulationMode(engine::SimulationMode::Script);
  engine::Physics::Simulate(engine::Time::FixedDeltaTime());
  ThrowableObject* object = Place(spawner, 0.3f);
  for (int i = 0; i < 5; ++i) engine::Physics::Simulate(engine::Time::FixedDeltaTime());
  EXPECT_TRUE(m_heard.effects.empty()) << "inside the trigger but above the surface";

  object->GetTransform()->SetPosition(Vector3(0.05f, -0.2f, 0.02f));
  for (int i = 0; i < 5; ++i) engine::Physics::Simulate(engine::Time::FixedDeltaTime());
  ASSERT_EQ(m_heard.effects.size(), 1u);
  EXPECT_EQ(m_heard.effects[0].Kind(), 1);
  // Takes x and z from the object but the height from the water, so y is 0 and not the object's
  // -0.2.
  EXPECT_EQ(m_heard.effects[0].Position(), Vector3(0.05f, 0.0f, 0.02f)) << "on the water's own height";
  EXPECT_EQ(m_heard.effects[0].Scale(), object->GetTransform()->LossyScale());
  EXPECT_EQ(m_heard.cues, (std::vector<GameplayCue>{GameplayCue::WaterSplash}));
  auto* floating = object->GetGameObject()->GetComponent<engine::FloatingBody>();
  EXPECT_TRUE(floating->Enabled());
  EXPECT_TRUE(object->Body()->IsKinematic());
  EXPECT_FALSE(object->GetGameObject()->GetComponentInChildren<engine::Collider>()->Enabled());
  // The test chose Script mode and never changed it back, so handling the splash did.
  EXPECT_EQ(engine::Physics::GetSimulationMode(), engine::SimulationMode::FixedUpdate);

  // Reused, the object no longer floats.
  object->ReturnToPool();
  ThrowableObject* again = nullptr;
  // The pool holds ten objects and nothing else has been taken, so ten takes must reach this one
  // in whatever order they come.
  for (int i = 0; i < 10 && again != object; ++i) again = spawner->Take(0, nullptr, Vector3(0, 1, 0), false);
  ASSERT_EQ(again, object);
  EXPECT_FALSE(floating->Enabled());
}

TEST_F(ThrowableObjectTest, APokeReachesOnlyItsObject) {
  ThrowableSpawner* spawner = MakeSpawner();
  ThrowableObject* a = spawner->Take(0, nullptr, Vector3(0, 1, 0), false);
  ThrowableObject* b = spawner->Take(0, nullptr, Vector3(1, 1, 0), false);
  m_world.Step(2);
  // An id that matches neither object: both receive the message and must ignore it.
  ObjectPokeMessage::Publish(b->GetGameObject()->GetInstanceID() + 100000);
  EXPECT_TRUE(m_heard.effects.empty());
  ObjectPokeMessage::Publish(a->GetGameObject()->GetInstanceID());
  ASSERT_EQ(m_heard.effects.size(), 1u);
  EXPECT_EQ(m_heard.effects[0].Kind(), 2);
  EXPECT_EQ(m_heard.effects[0].Position(), a->GetTransform()->Position());
  EXPECT_EQ(m_heard.effects[0].Scale(), Vector3::One());
  EXPECT_EQ(m_heard.cues, (std::vector<GameplayCue>{GameplayCue::Poke}));
  // The effect and the cue are out as soon as Publish returns, but the animator needs world steps
  // to enter its new state.
  m_world.Step(2);
  auto* animator = a->GetGameObject()->GetComponent<engine::Animator>();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Poke"));
  EXPECT_TRUE(b->GetGameObject()->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(ThrowableObjectTest, ASecondHolderReplacesTheFirst) {
  ThrowableSpawner* spawner = MakeSpawner();
  engine::GameObject* first = engine::GameObject::Create("Hold A");
  first->SetLayer(5);
  engine::GameObject* second = engine::GameObject::Create("Hold B");
  second->SetLayer(3);
  second->GetTransform()->SetPosition(Vector3(0.5f, 1.0f, 0));
  // The last argument asks for the holder's scale as well, which gives the scale constraint its
  // one source. The mesh takes the holder's layer, 5.
  ThrowableObject* object = spawner->Take(4, first->GetTransform(), Vector3(), true);
  auto* parent = object->GetGameObject()->GetComponent<engine::ParentConstraint>();
  auto* scale = object->GetGameObject()->GetComponent<engine::ScaleConstraint>();
  EXPECT_EQ(object->MeshRenderer()->GetGameObject()->Layer(), 5);
  EXPECT_EQ(scale->SourceCount(), 1);

  // Attaching again replaces the parent source instead of adding a second one. Without the scale
  // option the earlier scale source goes too.
  object->AttachTo(second->GetTransform(), false);
  ASSERT_EQ(parent->SourceCount(), 1);
  EXPECT_EQ(parent->GetSource(0).sourceTransform.Get(), second->GetTransform());
  EXPECT_EQ(scale->SourceCount(), 0);
  EXPECT_EQ(object->MeshRenderer()->GetGameObject()->Layer(), 3);
  // The constraint moves the object only when the world steps.
  m_world.Step(1);
  EXPECT_NEAR((object->GetTransform()->Position() - Vector3(0.5f, 1.0f, 0)).Magnitude(), 0.0f, 1e-5f);

  // With no holder the layer falls back to 0. The constraint stays active but has no sources, so
  // the position set below survives the next step.
  object->AttachTo(nullptr, false);
  EXPECT_EQ(object->MeshRenderer()->GetGameObject()->Layer(), 0);
  EXPECT_TRUE(parent->ConstraintActive());
  EXPECT_EQ(parent->SourceCount(), 0);
  object->GetTransform()->SetPosition(Vector3(-1, 2, 0));
  m_world.Step(1);
  EXPECT_EQ(object->GetTransform()->Position().x, -1.0f) << "no source: the object moves freely";
}

}  // namespace
}  // namespace game
