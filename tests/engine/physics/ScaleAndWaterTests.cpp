// Shapes that follow their transform's world scale, and the water stand-in.

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FloatingBody.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WaterSurface.h"

namespace physics_test {
namespace {

using ScaleTest = PhysicsTest;

// The body has to follow its shape as it shrinks: the ball's resting height equals its radius, so
// it goes from 0.5 to 0.25 as the support beneath it recedes.
TEST_F(ScaleTest, AShrinkingBallShrinksInTheWorldAndSettlesLower) {
  Ground();
  GameObject* ball = Ball("ball", Vector3(0, 0.5f, 0));
  world.Step(30);
  EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.02f);
  // Shrink to half over 30 frames, as a tween would.
  for (int i = 1; i <= 30; ++i) {
    // The scale runs evenly from just under 1 to 0.5; for example, i = 15 gives 0.75.
    const float s = 1.0f - 0.5f * static_cast<float>(i) / 30.0f;
    ball->GetTransform()->SetLocalScale(Vector3(s, s, s));
    world.Step();
  }
  world.Step(30);
  EXPECT_NEAR(ball->GetTransform()->Position().y, 0.25f, 0.02f);
  const Bounds b = ball->GetComponent<SphereCollider>()->Bounds();
  EXPECT_NEAR(b.Size().x, 0.5f, 1e-3f);
}

// No step runs before the checks, so Bounds and Raycast both have to reflect transforms set in the
// same frame.
TEST_F(ScaleTest, ScaledParentsScaleChildColliders) {
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetLocalScale(Vector3(2, 1, 3));
  GameObject* box = GameObject::Create("box");
  box->GetTransform()->SetParent(parent->GetTransform(), false);
  box->GetTransform()->SetLocalPosition(Vector3(1, 0, 0));
  // The centre offset is in the box's local space and is scaled as well. With the parent's scale
  // of (2, 1, 3), the local x of 1 becomes 2 and the unit box becomes 2 wide and 3 deep. Its near
  // face is then at z -1.5, 8.5 from the ray's start.
  box->AddComponent<BoxCollider>()->SetCenter(Vector3(0, 1, 0));
  const Bounds b = box->GetComponent<BoxCollider>()->Bounds();
  EXPECT_NEAR(b.center.x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.Size().x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.Size().z, 3.0f, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(2, 1, -10), Vector3(0, 0, 1), hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
}

// Each shape should rest at half its height above the ground: 1 for the capsule and 0.25 for the
// hull.
TEST_F(ScaleTest, CapsuleAndConvexHullStandOnTheGround) {
  Ground();
  GameObject* capsule = GameObject::Create("capsule");
  capsule->GetTransform()->SetPosition(Vector3(-2, 1.5f, 0));
  capsule->AddComponent<CapsuleCollider>();  // radius 0.5, height 2, along Y
  capsule->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject* hull = GameObject::Create("hull");
  hull->GetTransform()->SetPosition(Vector3(2, 1, 0));
  auto* mesh = hull->AddComponent<MeshCollider>();
  std::vector<Vector3> cube;
  // The three low bits of i choose the signs of x, y and z, which gives all eight corners. For
  // example, i = 5 gives (0.25, -0.25, 0.25).
  for (int i = 0; i < 8; ++i) cube.emplace_back(i & 1 ? 0.25f : -0.25f, i & 2 ? 0.25f : -0.25f, i & 4 ? 0.25f : -0.25f);
  // Only points are given, without triangles, and the collider forms its solid shape from them.
  mesh->SetVertices(cube);
  hull->AddComponent<Rigidbody>();
  world.Step(100);
  EXPECT_NEAR(capsule->GetTransform()->Position().y, 1.0f, 0.02f);
  EXPECT_NEAR(hull->GetTransform()->Position().y, 0.25f, 0.02f);
}

using WaterTest = PhysicsTest;

TEST_F(WaterTest, FlatSurfaceGivesItsLevelAndAnUpwardNormal) {
  GameObject* go = GameObject::Create("water");
  go->GetTransform()->SetPosition(Vector3(0, 1.5f, 0));
  auto* water = go->AddComponent<WaterSurface>();
  water->SetWaveHeight(0);
  Vector3 normal;
  // The y of the sampled point, -7, plays no part: the result is the world height of the surface
  // above or below that point.
  EXPECT_FLOAT_EQ(water->SampleHeight(Vector3(2, -7, 3), 1.0f, true, normal), 1.5f);
  EXPECT_EQ(normal, Vector3::Up());
}

// The object stays at y 0, so a sampled height is pure wave and can be compared directly with half
// or none of itself. No step runs in the loop, so repeated samples of one point see the same wave.
TEST_F(WaterTest, WavesStayWithinTheirHeightTiltTheNormalAndScaleWithStrength) {
  GameObject* go = GameObject::Create("water");
  auto* water = go->AddComponent<WaterSurface>();
  water->SetWaveHeight(0.1f);
  // Starting the range inside out lets the first sample replace both limits.
  float lowest = 1, highest = -1;
  bool tilted = false;
  for (int i = 0; i < 200; ++i) {
    Vector3 normal;
    const Vector3 at(static_cast<float>(i) * 0.037f - 3.0f, 0, static_cast<float>(i) * 0.021f - 2.0f);
    const float h = water->SampleHeight(at, 1.0f, true, normal);
    lowest = std::min(lowest, h);
    highest = std::max(highest, h);
    tilted = tilted || normal.y < 0.9999f;
    EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(water->SampleHeight(at, 0.5f, true), h * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(water->SampleHeight(at, 0.0f, true), 0.0f);
  }
  EXPECT_GE(lowest, -0.1f);
  EXPECT_LE(highest, 0.1f);
  // Guards against a surface that stays flat, which would pass both limit checks above.
  EXPECT_GT(highest - lowest, 0.05f);
  EXPECT_TRUE(tilted);
  EXPECT_FLOAT_EQ(water->SampleHeight(Vector3(100, 0, 0), 1.0f, true), 0.0f) << "outside the rectangle: flat";
}

// What the game does at a water entry: below the surface, float, go kinematic, collider off.
class Splash : public MonoBehaviour {
 public:
  int splashes = 0;
  // Stay is used rather than enter because the ball touches the volume before its centre is under
  // the surface. The height is therefore tested on each step of the overlap until the centre has
  // gone below.
  void OnTriggerStay(Collider& other) override {
    if (other.GetGameObject()->Layer() != LayerMask::Water) return;
    auto* water = other.GetComponent<WaterSurface>();
    if (GetTransform()->Position().y >= water->SampleHeight(GetTransform()->Position(), 1.0f, true)) return;
    ++splashes;
    GetComponent<FloatingBody>()->SetEnabled(true);
    GetComponent<Rigidbody>()->SetKinematic(true);
    // With the collider off, no further stay arrives, which is what keeps the count at one.
    GetComponent<Collider>()->SetEnabled(false);
  }
};

// The trigger volume reaches from y -2 to y 0, so its top matches the water level. The ball enters
// at about 6 m/s, or 0.12 m per step, and cannot skip past it.
TEST_F(WaterTest, AnObjectFallingIntoWaterSplashesOnceAndFloatsWithASmallBob) {
  GameObject* pond = GameObject::Create("pond");
  pond->SetLayer(LayerMask::Water);
  auto* surface = pond->AddComponent<WaterSurface>();
  surface->SetWaveHeight(0);
  auto* volume = pond->AddComponent<BoxCollider>();
  volume->SetSize(Vector3(10, 2, 10));
  volume->SetCenter(Vector3(0, -1, 0));
  volume->SetTrigger(true);

  GameObject* ball = Ball("ball", Vector3(0, 2, 0), 0.2f);
  auto* floater = ball->AddComponent<FloatingBody>();
  // Kept off during the fall, so that the floating does not take hold of the ball before Splash
  // enables it.
  floater->SetEnabled(false);
  auto* splash = ball->AddComponent<Splash>();
  world.Step(100);
  EXPECT_EQ(splash->splashes, 1);
  float lowest = 1, highest = -1;
  // By now the ball floats around y 0. These two seconds have to include both the top and the
  // bottom of a bob for the extremes to come within 2 mm of the bob height.
  for (int i = 0; i < 100; ++i) {
    world.Step();
    lowest = std::min(lowest, ball->GetTransform()->Position().y);
    highest = std::max(highest, ball->GetTransform()->Position().y);
  }
  EXPECT_NEAR(lowest, -floater->BobHeight(), 2e-3f);
  EXPECT_NEAR(highest, floater->BobHeight(), 2e-3f);
}

}  // namespace
}  // namespace physics_test
