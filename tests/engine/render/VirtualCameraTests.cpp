// The camera rig: the brain places its camera at the live virtual camera (highest priority, the one
// enabled last on a tie), which follows and looks at its targets, damped or cut.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// Sets up a CameraBrain and some virtual cameras, steps the world, and checks which one the brain
// has picked and where it put its own object. Choice and movement are worked out in the Step, so
// each change to priority, enabled state or target is followed by one. The first test covers the
// choice, the second the follow offset, aim and damping, with a fixed frame time that makes the
// damped distance predictable.
VirtualCamera* MakeVirtual(const char* name, int priority, Vector3 position) {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(position);
  auto* cam = go->AddComponent<VirtualCamera>();
  cam->SetPriority(priority);
  return cam;
}

// The brain is added to the object that holds the Camera, so moving its own transform moves the
// view.
CameraBrain* MakeBrain() {
  GameObject* go = GameObject::Create("Main Camera");
  go->AddComponent<Camera>();
  return go->AddComponent<CameraBrain>();
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(VirtualCamera, TheBrainFollowsTheHighestPriorityEnabledCameraAndTheLastEnabledOnATie) {
  testing::TestWorld world;
  CameraBrain* brain = MakeBrain();
  VirtualCamera* low = MakeVirtual("low", 5, {1, 0, 0});
  VirtualCamera* high = MakeVirtual("high", 20, {2, 0, 0});
  world.Step();
  EXPECT_EQ(brain->ActiveCamera(), high);
  ExpectNear(brain->GetTransform()->Position(), {2, 0, 0});

  high->SetEnabled(false);
  world.Step();
  EXPECT_EQ(brain->ActiveCamera(), low);
  ExpectNear(brain->GetTransform()->Position(), {1, 0, 0});

  // Same priority as low but enabled later, so it must win; high is still disabled and doesn't
  // compete.
  VirtualCamera* tie = MakeVirtual("tie", 5, {3, 0, 0});
  world.Step();
  EXPECT_EQ(brain->ActiveCamera(), tie);

  // Drops the two remaining cameras in different ways, one through its object and one through the
  // component. Both must count as not enabled.
  tie->GetGameObject()->SetActive(false);
  low->SetEnabled(false);
  world.Step();
  EXPECT_EQ(brain->ActiveCamera(), nullptr);
  ExpectNear(brain->GetTransform()->Position(), {3, 0, 0});  // stays where it was
}

TEST(VirtualCamera, FollowsWithOffsetLooksAtItsTargetAndDampsTheMove) {
  testing::TestWorld world(0.1f);
  CameraBrain* brain = MakeBrain();
  VirtualCamera* cam = MakeVirtual("cam", 10, {0, 0, 0});
  GameObject* target = GameObject::Create("target");
  target->GetTransform()->SetPosition({0, 0, 10});
  cam->SetFollow(target->GetTransform());
  cam->SetLookAt(target->GetTransform());
  cam->SetFollowOffset({0, 2, -4});
  world.Step();  // no damping: a cut
  // Target plus offset: (0, 0, 10) + (0, 2, -4) = (0, 2, 6). From there the target lies at (0, -2,
  // 4), which is the forward direction expected below.
  ExpectNear(brain->GetTransform()->Position(), {0, 2, 6});
  const Vector3 forward = brain->GetTransform()->Forward();
  const Vector3 expected = Vector3(0, -2, 4).Normalized();
  ExpectNear(forward, expected, 1e-3f);

  cam->SetDamping(0.1f);  // one 0.1 s frame covers 1 - e^-1 of the way
  target->GetTransform()->SetPosition({10, 0, 10});
  world.Step();
  // About 6.32 of the 10 units.
  EXPECT_NEAR(brain->GetTransform()->Position().x, 10.0f * (1.0f - std::exp(-1.0f)), 1e-3f);
  // Each frame leaves e^-1 of the gap, so after 60 more it is far below the tolerance.
  world.Step(60);
  ExpectNear(brain->GetTransform()->Position(), {10, 2, 6}, 1e-3f);
}

}  // namespace
}  // namespace engine
