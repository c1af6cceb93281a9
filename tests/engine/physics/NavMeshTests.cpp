// NavMeshSurface rectangles and NavMeshAgent's straight moves.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/NavMeshSurface.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// Each frame lasts 0.1 s, so at speed 1 ten frames cover 1 m.
TEST(NavMeshTest, AgentsMoveStraightOnSurfacesAndNeedOneToStart) {
  testing::TestWorld world(0.1f);
  auto* agent = GameObject::Create("agent")->AddComponent<NavMeshAgent>();
  agent->GetTransform()->SetPosition({0, 0, 0});
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
  auto* floor = GameObject::Create("floor")->AddComponent<NavMeshSurface>();
  // A size of 4 around the origin puts the edge at x 2, which is where a destination at x 9 ends
  // up.
  floor->SetSize({4, 0, 4});
  EXPECT_TRUE(agent->IsOnNavMesh());
  agent->SetSpeed(1);
  ASSERT_TRUE(agent->SetDestination({9, 0, 0}));  // off the surface: its nearest point
  EXPECT_EQ(agent->Destination(), Vector3(2, 0, 0));
  world.Step(10);
  EXPECT_NEAR(agent->GetTransform()->Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(agent->RemainingDistance(), 1.0f, 1e-4f);
  // These frames would allow 1.5 m, but the agent stops after the remaining 1 m and drops its
  // path.
  world.Step(15);
  EXPECT_NEAR(agent->GetTransform()->Position().x, 2.0f, 1e-4f);
  EXPECT_FALSE(agent->HasPath());
  // Unlike SetDestination, Warp refuses this point off the surface instead of moving it to the
  // edge. A point 0.2 above the surface is accepted.
  EXPECT_FALSE(agent->Warp({5, 0, 5}));
  EXPECT_TRUE(agent->Warp({-1, 0.2f, 1}));
}

}  // namespace
}  // namespace engine
