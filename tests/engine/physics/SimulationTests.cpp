// Stepping modes and raycasts.

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/RaycastHit.h"

namespace physics_test {
namespace {

using SimulationTest = PhysicsTest;

TEST_F(SimulationTest, ScriptModeStepsOnlyWhenSimulatedAndByExactlyTheStepGiven) {
  GameObject* ball = Ball("ball", Vector3(0, 3, 0), 0.5f, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity(Vector3(1, 0, 0));
  Physics::SetSimulationMode(SimulationMode::Script);
  world.Step(10);
  EXPECT_FLOAT_EQ(ball->GetTransform()->Position().x, 0.0f);
  const double before = Physics::SimulatedTime();
  const float dt = 0.1f * Time::FixedDeltaTime();
  Physics::Simulate(dt);
  EXPECT_FLOAT_EQ(ball->GetTransform()->Position().x, dt);
  EXPECT_DOUBLE_EQ(Physics::SimulatedTime() - before, static_cast<double>(dt));
  Physics::SetSimulationMode(SimulationMode::FixedUpdate);
  world.Step(1);
  EXPECT_NEAR(ball->GetTransform()->Position().x, dt + 0.02f, 1e-6f);
}

TEST_F(SimulationTest, SimulateOutsideScriptModeIsAnErrorAndStepsNothing) {
  GameObject* ball = Ball("ball", Vector3(0, 3, 0));
  Physics::Simulate(0.02f);
  EXPECT_TRUE(world.HasLog(LogType::Error, "Script"));
  EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, 3.0f);
  EXPECT_THROW(Physics::Simulate(0.0f), ArgumentException);
  EXPECT_THROW(Physics::SetSimulationMode(static_cast<SimulationMode>(1)), ArgumentOutOfRangeException);
}

TEST_F(SimulationTest, ScriptModeDeliversTheStepsMessagesBeforeSimulateReturns) {
  Ground();
  GameObject* ball = Ball("ball", Vector3(0, 0.5f, 0));
  Record(ball);
  Physics::SetSimulationMode(SimulationMode::Script);
  Physics::Simulate(0.02f);
  EXPECT_EQ(Count("ball.CollisionEnter:ground"), 1);
}

class RaycastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // A trigger at x 2 (faces at 1.5 and 2.5) in front of a wall at x 5 (faces at 4.5 and 5.5).
    trigger = GameObject::Create("trigger");
    trigger->GetTransform()->SetPosition(Vector3(2, 0, 0));
    trigger->AddComponent<BoxCollider>()->SetTrigger(true);
    wall = GameObject::Create("wall");
    wall->GetTransform()->SetPosition(Vector3(5, 0, 0));
    wall->AddComponent<BoxCollider>();
  }
  GameObject* trigger = nullptr;
  GameObject* wall = nullptr;
};

TEST_F(RaycastTest, HitsTheTriggerOnlyWhenTriggersAreAsked) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(1, 0, 0), hit, 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.GetTransform(), trigger->GetTransform());
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(3, 0, 0), hit, 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
}

TEST_F(RaycastTest, DistanceMaskAndDirectionLimitTheHit) {
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3(1, 0, 0), 4.0f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));
  wall->SetLayer(LayerMask::IgnoreRaycast);
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3(1, 0, 0), 100.0f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(1, 0, 0), 100.0f, LayerMask::Everything,
                               QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3(-1, 0, 0)));
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero()));
}

TEST_F(RaycastTest, SeesCollidersMadeAndMovedSinceTheLastStep) {
  GameObject* near = GameObject::Create("near");
  near->GetTransform()->SetPosition(Vector3(0, 0, 3));
  near->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(0, 0, 1), hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  near->GetTransform()->SetPosition(Vector3(0, 0, 6));
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(0, 0, 1), hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
  near->GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3(0, 0, 1)));
}

}  // namespace
}  // namespace physics_test
