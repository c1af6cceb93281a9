// The scene markers answer component requests.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/presentation/SceneProviderA.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// Starts two providers of the same type, then requests one and expects the lease to hold the
// component created first. The request goes out after the step in which both subscribe, and one
// more step completes its task.
TEST(SceneProviderTest, OfTwoMarkersTheEarlierSubscriberAnswers) {
  TestWorld world;
  auto* first = engine::GameObject::Create("first")->AddComponent<SceneProviderA>();
  engine::GameObject::Create("second")->AddComponent<SceneProviderA>();
  world.Step();  // both subscribe in their Start
  engine::Task<ComponentLease<SceneProviderA>> acquire = SceneComponentRequest<SceneProviderA>::AcquireAsync({});
  world.Step();
  ASSERT_TRUE(acquire.IsCompleted());
  EXPECT_EQ(acquire.GetResult().Value().Get(), first);
}

}  // namespace
}  // namespace game
