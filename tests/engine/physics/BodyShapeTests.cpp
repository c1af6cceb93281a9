// Which body a collider moves with: colliders on children form one body, a removed body leaves its
// colliders static, and a trigger on a body travels with it.

#include "PhysicsFixture.h"
#include "engine/physics/RaycastHit.h"

namespace physics_test {
namespace {

using BodyShapeTest = PhysicsTest;

// The Recorder sits on the parent, which has no collider of its own, so a logged entry proves that
// contacts of the child spheres reach the object holding the Rigidbody. With radius 0.25 and the
// ground's top at y 0, the body comes to rest at y 0.25.
TEST_F(BodyShapeTest, CollidersOnChildrenFormOneBodyThatHearsForThem) {
  Ground();
  GameObject* dumbbell = GameObject::Create("dumbbell");
  dumbbell->GetTransform()->SetPosition(Vector3(0, 2, 0));
  for (float x : {-1.0f, 1.0f}) {
    GameObject* end = GameObject::Create(x < 0 ? "left" : "right");
    end->GetTransform()->SetParent(dumbbell->GetTransform(), false);
    end->GetTransform()->SetLocalPosition(Vector3(x, 0, 0));
    end->AddComponent<SphereCollider>()->SetRadius(0.25f);
  }
  // The body is added after the children and their colliders exist, so it has to take in colliders
  // already present below it.
  auto* rb = dumbbell->AddComponent<Rigidbody>();
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  Record(dumbbell);
  world.Step(100);
  EXPECT_NEAR(dumbbell->GetTransform()->Position().y, 0.25f, 0.02f);
  EXPECT_EQ(Count("dumbbell.CollisionEnter:ground"), 2) << "one per touching child collider";
  Transform* left = dumbbell->GetTransform()->Find("left");
  EXPECT_EQ(left->GetComponent<SphereCollider>()->AttachedRigidbody(), rb);
  EXPECT_NEAR(left->GetComponent<SphereCollider>()->Bounds().center.x, -1.0f, 0.02f);
}

// The pillar has no gravity and floats at y 3 with its top at 3.5. The ball, of radius 0.25,
// should meet it at about y 3.75, and the pillar must not move when struck.
TEST_F(BodyShapeTest, RemovingTheBodyLeavesItsColliderStatic) {
  Ground();
  GameObject* pillar = Ball("pillar", Vector3(0, 3, 0), 0.5f, false);
  // One step runs first, so the collider has been simulated as part of a body before that body
  // goes.
  world.Step();
  Object::DestroyImmediate(pillar->GetComponent<Rigidbody>());
  EXPECT_EQ(pillar->GetComponent<SphereCollider>()->AttachedRigidbody(), nullptr);
  GameObject* ball = Ball("ball", Vector3(0, 5, 0), 0.25f);
  Record(ball);
  world.Step(100);
  EXPECT_FLOAT_EQ(pillar->GetTransform()->Position().y, 3.0f);
  EXPECT_EQ(Count("ball.CollisionEnter:pillar"), 1);
  EXPECT_NEAR(ball->GetTransform()->Position().x, 0.0f, 0.5f);
}

// At 10 m/s the sensor moves 0.2 m per step and overlaps the post while its x lies between 2 and
// 4. That is roughly steps 10 to 20, so one enter and one exit fit in the 60 steps.
TEST_F(BodyShapeTest, ATriggerOnABodyTravelsWithIt) {
  GameObject* sensor = Ball("sensor", Vector3(0, 10, 0), 0.5f, false);
  sensor->GetComponent<SphereCollider>()->SetTrigger(true);
  sensor->GetComponent<Rigidbody>()->SetVelocity(Vector3(10, 0, 0));
  Record(sensor);
  GameObject* post = GameObject::Create("post");
  post->GetTransform()->SetPosition(Vector3(3, 10, 0));
  post->AddComponent<BoxCollider>();
  world.Step(60);
  EXPECT_EQ(Count("sensor.TriggerEnter:post"), 1);
  EXPECT_EQ(Count("sensor.TriggerExit:post"), 1);
  EXPECT_GT(sensor->GetTransform()->Position().x, 5.0f) << "a trigger does not stop its body";
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(BodyShapeTest, AChildColliderMovedWithinItsBodyMovesInTheWorld) {
  GameObject* body = GameObject::Create("body");
  body->GetTransform()->SetPosition(Vector3(0, 5, 0));
  // Kinematic keeps gravity from lowering the body out of the ray's path at y 5.
  body->AddComponent<Rigidbody>()->SetKinematic(true);
  GameObject* arm = GameObject::Create("arm");
  arm->GetTransform()->SetParent(body->GetTransform(), false);
  arm->AddComponent<BoxCollider>();
  GameObject* other = GameObject::Create("other");
  other->GetTransform()->SetParent(body->GetTransform(), false);
  other->GetTransform()->SetLocalPosition(Vector3(0, 3, 0));
  other->AddComponent<SphereCollider>();
  world.Step();
  // Just the child's local position changes here; the body's own transform stays put. The box must
  // still be found at world x 4, where its near face at z -0.5 is 9.5 from the ray's start.
  arm->GetTransform()->SetLocalPosition(Vector3(4, 0, 0));
  world.Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(4, 5, -10), Vector3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider, arm->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
