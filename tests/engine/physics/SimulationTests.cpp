// Stepping modes and raycasts.

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/RaycastHit.h"

#include <fmt/format.h>

namespace physics_test {
namespace {

using SimulationTest = PhysicsTest;

// Checks who advances physics and by how much, what raycasts report, and that a seeded run repeats
// itself. The stepping tests switch between FixedUpdate mode, where world.Step moves bodies, and
// Script mode, where Physics::Simulate does. The raycast tests share a trigger standing in front
// of a wall and vary the query. The last test builds the same pile of balls twice and compares the
// runs as text.
TEST_F(SimulationTest, ScriptModeStepsOnlyWhenSimulatedAndByExactlyTheStepGiven) {
  GameObject* ball = Ball("ball", Vector3(0, 3, 0), 0.5f, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity(Vector3(1, 0, 0));
  Physics::SetSimulationMode(SimulationMode::Script);
  world.Step(10);
  EXPECT_FLOAT_EQ(ball->GetTransform()->Position().x, 0.0f);
  const double before = Physics::SimulatedTime();
  // A tenth of the fixed step, 0.002 s here, so a step of the ordinary length would show up in the
  // position.
  const float dt = 0.1f * Time::FixedDeltaTime();
  Physics::Simulate(dt);
  // At 1 m/s the distance covered equals the time simulated.
  EXPECT_FLOAT_EQ(ball->GetTransform()->Position().x, dt);
  EXPECT_DOUBLE_EQ(Physics::SimulatedTime() - before, static_cast<double>(dt));
  Physics::SetSimulationMode(SimulationMode::FixedUpdate);
  world.Step(1);
  // The fixed step of 0.02 s adds to the scripted one, giving x = 0.022; the ten steps made in
  // Script mode are not caught up.
  EXPECT_NEAR(ball->GetTransform()->Position().x, dt + 0.02f, 1e-6f);
}

TEST_F(SimulationTest, SimulateOutsideScriptModeIsAnErrorAndStepsNothing) {
  GameObject* ball = Ball("ball", Vector3(0, 3, 0));
  Physics::Simulate(0.02f);
  EXPECT_TRUE(world.HasLog(LogType::Error, "Script"));
  EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, 3.0f);
  // The mode is still not Script, yet a zero step throws instead of logging, so the argument is
  // checked whatever the mode.
  EXPECT_THROW(Physics::Simulate(0.0f), ArgumentException);
  EXPECT_THROW(Physics::SetSimulationMode(static_cast<SimulationMode>(1)), ArgumentOutOfRangeException);
}

TEST_F(SimulationTest, ScriptModeDeliversTheStepsMessagesBeforeSimulateReturns) {
  Ground();
  GameObject* ball = Ball("ball", Vector3(0, 0.5f, 0));
  Record(ball);
  Physics::SetSimulationMode(SimulationMode::Script);
  Physics::Simulate(0.02f);
  // Nothing steps the world between Simulate and this count, so the message must have been
  // delivered inside the call.
  EXPECT_EQ(Count("ball.CollisionEnter:ground"), 1);
}

// Every ray in these tests starts at the origin; those along +X meet the trigger first and the
// wall behind it.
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

  // The direction has length 3 on purpose: the distance must still come out as 4.5 units, not as
  // the ray parameter 4.5 / 3 = 1.5.
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(3, 0, 0), hit, 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  // With no interaction argument the query follows this global setting, so the trigger is skipped
  // again.
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
}

TEST_F(RaycastTest, DistanceMaskAndDirectionLimitTheHit) {
  // A reach of 4 ends short of the wall's near face at 4.5.
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3(1, 0, 0), 4.0f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));
  // This layer is left out of DefaultRaycastLayers but is part of Everything, so only the mask
  // decides between the next two results.
  wall->SetLayer(LayerMask::IgnoreRaycast);
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3(1, 0, 0), 100.0f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(1, 0, 0), 100.0f, LayerMask::Everything,
                               QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3(-1, 0, 0)));
  // A zero direction is a miss, not an error.
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero()));
}

TEST_F(RaycastTest, SeesCollidersMadeAndMovedSinceTheLastStep) {
  GameObject* near = GameObject::Create("near");
  near->GetTransform()->SetPosition(Vector3(0, 0, 3));
  near->AddComponent<SphereCollider>();
  RaycastHit hit;
  // No world.Step runs in this test, so each query has to pick up the new, moved or disabled
  // collider by itself. The sphere's radius is 0.5: 3 - 0.5 = 2.5, then 6 - 0.5 = 5.5.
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

namespace physics_test {
namespace {

// A seeded pile of balls, run for two seconds: the final poses and the message log.
std::string RunPile() {
  engine::testing::TestWorld world(0.02f);
  std::vector<std::string> log;
  GameObject* ground = GameObject::Create("ground");
  ground->GetTransform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(4, 1, 4));
  // Seeding before the first position is drawn makes both runs place the balls alike.
  Random::InitState(99);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 30; ++i) {
    GameObject* b = GameObject::Create("b" + std::to_string(i));
    // Heights run from 0.5 to 0.5 + 0.3 * 29 = 9.2. The 0.3 spacing is less than a ball's diameter
    // of 0.4, so neighbours may overlap at the start.
    b->GetTransform()->SetPosition(Vector3(Random::Range(-1.0f, 1.0f), 0.5f + 0.3f * static_cast<float>(i),
                                           Random::Range(-1.0f, 1.0f)));
    b->AddComponent<SphereCollider>()->SetRadius(0.2f);
    b->AddComponent<Rigidbody>();
    // All recorders write to one log, so the order of messages between balls is compared too.
    b->AddComponent<Recorder>()->log = &log;
    balls.push_back(b);
  }
  world.Step(100);
  std::string out;
  for (GameObject* b : balls) {
    const Vector3 p = b->GetTransform()->Position();
    out += fmt::format("{:.6f},{:.6f},{:.6f};", p.x, p.y, p.z);
  }
  for (const auto& e : log) out += e + "\n";
  return out;
}

// A plain TEST without the fixture, because RunPile makes its own world and drops it before the
// second run.
TEST(PhysicsDeterminism, TheSameSeededPlayGivesTheSamePosesAndMessages) {
  const std::string first = RunPile();
  // Guards against two empty results comparing equal. The poses take at least 30 * 27 = 810
  // characters, so a nearly silent log would fall short.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(RunPile(), first);
}

}  // namespace
}  // namespace physics_test
