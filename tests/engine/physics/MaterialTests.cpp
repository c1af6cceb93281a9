// Surface materials: how two values combine, and what bounciness and friction do to a body.

#include "PhysicsFixture.h"
#include "engine/physics/PhysicMaterial.h"

namespace physics_test {
namespace {

// Mode a belongs to the value 0.2 and mode b to 0.8.
struct CombineCase {
  PhysicMaterialCombine a, b;
  float expected;  // for the values 0.2 and 0.8
};

class CombineTest : public ::testing::TestWithParam<CombineCase> {};

// When the two sides ask for different modes, one of them wins, and swapping the sides must not
// change the result.
TEST_P(CombineTest, TheStrongerModeDecides) {
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, GetParam().a, 0.8f, GetParam().b), GetParam().expected);
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.8f, GetParam().b, 0.2f, GetParam().a), GetParam().expected);
}

using C = PhysicMaterialCombine;
// The cases rank the modes from weakest to strongest: Average, Minimum, Multiply, Maximum. For
// example, Minimum with Multiply gives 0.2 * 0.8 = 0.16 and not 0.2, so Multiply wins.
INSTANTIATE_TEST_SUITE_P(Modes, CombineTest,
                         ::testing::Values(CombineCase{C::Average, C::Average, 0.5f},
                                           CombineCase{C::Average, C::Minimum, 0.2f},
                                           CombineCase{C::Minimum, C::Multiply, 0.16f},
                                           CombineCase{C::Multiply, C::Maximum, 0.8f},
                                           CombineCase{C::Average, C::Maximum, 0.8f}));

using MaterialTest = PhysicsTest;

TEST_F(MaterialTest, ABouncyBallComesBackUpAndADeadOneStays) {
  Ref<PhysicMaterial> rubber(MakeObject<PhysicMaterial>());
  rubber->SetBounciness(1.0f);
  rubber->SetBounceCombine(PhysicMaterialCombine::Maximum);
  Ground();
  GameObject* bouncy = Ball("bouncy", Vector3(-2, 2, 0));
  bouncy->GetComponent<SphereCollider>()->SetMaterial(rubber.Get());
  GameObject* dead = Ball("dead", Vector3(2, 2, 0));
  float bouncyPeak = 0, deadPeak = 0;
  ASSERT_TRUE(world.StepUntil([&] { return bouncy->GetComponent<Rigidbody>()->Velocity().y > 0.5f; }, 100));
  // The peaks are measured only after the bounce, otherwise the starting height of 2 would count.
  // The 60 steps last 1.2 s, long enough for the ball to rise and fall back.
  for (int i = 0; i < 60; ++i) {
    world.Step();
    bouncyPeak = std::max(bouncyPeak, bouncy->GetTransform()->Position().y);
    deadPeak = std::max(deadPeak, dead->GetTransform()->Position().y);
  }
  EXPECT_GT(bouncyPeak, 1.5f);
  EXPECT_LT(deadPeak, 0.52f);
}

TEST_F(MaterialTest, WithoutFrictionABoxKeepsSliding) {
  Ref<PhysicMaterial> ice(MakeObject<PhysicMaterial>());
  ice->SetDynamicFriction(0);
  // Minimum lets the zero win over the ground's friction, so the pair has none.
  ice->SetFrictionCombine(PhysicMaterialCombine::Minimum);
  Ground();
  // Builds a box already resting on the ground, with its half height of 0.25 as its y, and pushes
  // it at 3 m/s. A null material leaves the collider with the default surface.
  auto slider = [&](const char* name, float z, PhysicMaterial* m) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(Vector3(0, 0.25f, z));
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(Vector3(0.5f, 0.5f, 0.5f));
    box->SetMaterial(m);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetVelocity(Vector3(3, 0, 0));
    return rb;
  };
  Rigidbody* onIce = slider("ice", -2, ice.Get());
  Rigidbody* rough = slider("rough", 2, nullptr);
  world.Step(50);
  EXPECT_NEAR(onIce->Velocity().x, 3.0f, 0.05f);
  EXPECT_NEAR(rough->Velocity().x, 0.0f, 0.05f);
}

// Each setter stores the nearest limit and warns once: 3 becomes 1 and -1 becomes 0.
TEST_F(MaterialTest, OutOfRangeValuesAreClampedWithAWarning) {
  Ref<PhysicMaterial> m(MakeObject<PhysicMaterial>());
  m->SetBounciness(3.0f);
  m->SetDynamicFriction(-1.0f);
  EXPECT_FLOAT_EQ(m->Bounciness(), 1.0f);
  EXPECT_FLOAT_EQ(m->DynamicFriction(), 0.0f);
  EXPECT_EQ(world.CountLogs(LogType::Warning), 2);
}

}  // namespace
}  // namespace physics_test
