// Rigidbody: force modes, gravity, kinematic switches, drag, constraints, sleep and bad input.

#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsTest;

// On the default mass of 1 kg, an impulse of 2.5 gives 2.5 m/s. The position moves by the new
// velocity within the same step, 2.5 * 0.02 = 0.05 m, so the velocity is updated before the
// position.
TEST_F(RigidbodyTest, ImpulseOfTwoAndAHalfOnOneKilogramGivesTwoAndAHalfMetresPerSecond) {
  GameObject* ball = Ball("ball", Vector3(0, 5, 0), 0.1f, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->AddForce(Vector3(0, 0, 2.5f), ForceMode::Impulse);
  world.Step();
  EXPECT_FLOAT_EQ(rb->Velocity().z, 2.5f);
  EXPECT_NEAR(ball->GetTransform()->Position().z, 2.5f * 0.02f, 1e-6f);
}

// The impulse comes straight after the switch to dynamic, with no step in between, and must not be
// lost. The second half checks the opposite order.
TEST_F(RigidbodyTest, AnImpulseGivenRightAfterLeavingKinematicActsInTheNextStep) {
  GameObject* ball = Ball("ball", Vector3(0, 5, 0), 0.1f, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  world.Step();
  rb->SetKinematic(false);
  rb->AddForce(Vector3(0, 0, 2.5f), ForceMode::Impulse);
  world.Step();
  EXPECT_FLOAT_EQ(rb->Velocity().z, 2.5f);
  // Forces pending when a body is made kinematic are dropped.
  rb->AddForce(Vector3(0, 0, 2.5f), ForceMode::Impulse);
  rb->SetKinematic(true);
  // Switching back at once, without a step, must still leave the pending impulse dropped. The
  // velocity of 2.5 from before the switch is gone as well, so the body ends at rest.
  rb->SetKinematic(false);
  world.Step();
  EXPECT_FLOAT_EQ(rb->Velocity().z, 0.0f);
}

struct ForceCase {
  ForceMode mode;
  float expectedDeltaV;  // for a push of 10 on a 2 kg body over one 0.02 s step
};

// PhysicsTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByItsRule) {
  auto* rb = Ball("ball", Vector3(0, 5, 0), 0.1f, false)->GetComponent<Rigidbody>();
  rb->SetMass(2.0f);
  rb->AddForce(Vector3(10, 0, 0), GetParam().mode);
  EXPECT_FLOAT_EQ(rb->Velocity().x, 0.0f) << "forces wait for the step";
  world.Step();
  EXPECT_NEAR(rb->Velocity().x, GetParam().expectedDeltaV, 1e-5f);
}

// Force and Acceleration act over the step's duration, while Impulse and VelocityChange act at
// once. Force and Impulse are divided by the mass. The results are 0.1, 0.2, 5 and 10 m/s.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

// Fifty steps of 0.02 s add up to 9.81 m/s of downward speed. There is no ground in the scene, so
// nothing interrupts the fall.
TEST_F(RigidbodyTest, GravityAcceleratesAFreeBodyAndUseGravityOffHoldsIt) {
  auto* falling = Ball("falling", Vector3(0, 50, 0))->GetComponent<Rigidbody>();
  auto* floating = Ball("floating", Vector3(5, 50, 0), 0.5f, false)->GetComponent<Rigidbody>();
  world.Step(50);  // one second
  EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-3f);
  EXPECT_FLOAT_EQ(floating->GetTransform()->Position().y, 50.0f);
}

TEST_F(RigidbodyTest, KinematicOnAndOffLeavesTheBodyWhereItIs) {
  GameObject* ball = Ball("ball", Vector3(1, 3, 2));
  auto* rb = ball->GetComponent<Rigidbody>();
  world.Step(10);
  const Vector3 before = ball->GetTransform()->Position();
  rb->SetKinematic(true);
  world.Step(10);
  // Exact equality is meant: the kinematic body must not drift at all, although it was falling
  // when it was switched.
  EXPECT_EQ(ball->GetTransform()->Position(), before);
  EXPECT_EQ(rb->Velocity(), Vector3::Zero());
  // Several switches without a step between them must leave the same state as a single switch to
  // dynamic.
  rb->SetKinematic(false);
  rb->SetKinematic(true);
  rb->SetKinematic(false);
  world.Step();
  // Back to dynamic: it starts from rest where it was, so one step of gravity moves it by g * dt².
  EXPECT_NEAR(ball->GetTransform()->Position().y, before.y - 9.81f * 0.02f * 0.02f, 1e-4f);
  EXPECT_NEAR(ball->GetTransform()->Position().x, before.x, 1e-6f);
}

// A kept push of 100 m/s would far outweigh one step of gravity, about -0.2 m/s, so a downward
// velocity after the switch proves that it was dropped.
TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
  GameObject* ball = Ball("ball", Vector3(0, 3, 0));
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  rb->AddForce(Vector3(0, 100, 0), ForceMode::VelocityChange);
  world.Step(5);
  EXPECT_EQ(ball->GetTransform()->Position(), Vector3(0, 3, 0));
  rb->SetKinematic(false);
  world.Step();
  EXPECT_LT(rb->Velocity().y, 0.0f) << "a force given while kinematic must not survive the switch";
}

// The step must take the new position from the transform before writing its own result back, or
// the body would return to where it was. Gravity is off, so the position can be compared exactly.
TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsADynamicBody) {
  GameObject* ball = Ball("ball", Vector3(0, 3, 0), 0.5f, false);
  world.Step();
  ball->GetTransform()->SetPosition(Vector3(7, 8, 9));
  world.Step();
  EXPECT_EQ(ball->GetTransform()->Position(), Vector3(7, 8, 9));
}

// With a step of 0.02 and a drag of 5 the divisor is 1.1, so 10 m/s falls to about 9.09 in one
// step.
TEST_F(RigidbodyTest, DragDividesTheVelocityByOnePlusStepTimesDrag) {
  auto* rb = Ball("ball", Vector3(0, 3, 0), 0.5f, false)->GetComponent<Rigidbody>();
  rb->SetDrag(5.0f);
  rb->SetVelocity(Vector3(10, 0, 0));
  world.Step();
  EXPECT_NEAR(rb->Velocity().x, 10.0f / (1.0f + 0.02f * 5.0f), 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
  GameObject* ball = Ball("ball", Vector3(0, 3, 0));
  auto* rb = ball->GetComponent<Rigidbody>();
  // Freezing Y has to hold against gravity and freezing rotation against the torque given below,
  // while X stays free: 1 m/s over ten steps gives about 0.2 m.
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb->SetVelocity(Vector3(1, 0, 0));
  rb->AddTorque(Vector3(0, 10, 0), ForceMode::VelocityChange);
  world.Step(10);
  EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, 3.0f);
  EXPECT_GT(ball->GetTransform()->Position().x, 0.1f);
  EXPECT_TRUE(Quaternion::Angle(ball->GetTransform()->Rotation(), Quaternion::Identity()) < 1e-3f);
}

TEST_F(RigidbodyTest, SleepStopsTheBodyAndWakeUpResumesIt) {
  GameObject* ball = Ball("ball", Vector3(0, 30, 0));
  auto* rb = ball->GetComponent<Rigidbody>();
  world.Step();
  // The body is put to sleep in mid-air while falling, so gravity alone must not wake it during
  // the next five steps.
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  const float y = ball->GetTransform()->Position().y;
  world.Step(5);
  EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, y);
  rb->WakeUp();
  world.Step(5);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(ball->GetTransform()->Position().y, y);
}

// Rejected values leave the old state in place, so the mass keeps its default of 1. The eight
// warnings are four for the masses, two for the forces, one for the velocity and one for the
// radius. The ten steps must not add more.
TEST_F(RigidbodyTest, BadInputIsRejectedWithAWarningAndNoNumberGoesBad) {
  GameObject* ball = Ball("ball", Vector3(0, 3, 0));
  auto* rb = ball->GetComponent<Rigidbody>();
  for (float mass : {0.0f, -1.0f, NAN, INFINITY}) rb->SetMass(mass);
  EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
  rb->AddForce(Vector3(NAN, 0, 0), ForceMode::Impulse);
  rb->AddForce(Vector3(0, INFINITY, 0));
  rb->SetVelocity(Vector3(0, NAN, 0));
  ball->GetComponent<SphereCollider>()->SetRadius(-1);
  world.Step(10);
  const Vector3 p = ball->GetTransform()->Position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_TRUE(std::isfinite(rb->Velocity().y));
  EXPECT_EQ(world.CountLogs(LogType::Warning), 8);
}

// Both a zero and a NaN scale are tried, and each stays in place for five steps. The single
// warning shows that it is repeated neither per step nor for the second bad value.
TEST_F(RigidbodyTest, ADegenerateScaleIsClampedWithOneWarning) {
  GameObject* ball = Ball("ball", Vector3(0, 3, 0));
  ball->GetTransform()->SetLocalScale(Vector3(0, 1, 1));
  world.Step(5);
  ball->GetTransform()->SetLocalScale(Vector3(NAN, 1, 1));
  world.Step(5);
  EXPECT_TRUE(std::isfinite(ball->GetTransform()->Position().y));
  EXPECT_EQ(world.CountLogs(LogType::Warning), 1);
}

}  // namespace
}  // namespace physics_test
