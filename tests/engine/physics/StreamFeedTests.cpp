// The per-object reactive streams hear the same collision and trigger messages as behaviours do,
// also on objects that have no behaviour at all.

#include "PhysicsFixture.h"
#include "engine/rx/ObjectStreams.h"

namespace physics_test {
namespace {

using StreamFeedTest = PhysicsTest;

// Subscribes to the streams of two bodies and compares what arrives with the contacts the test
// brings about. The ball first falls on the ground and is then lifted away, giving one enter and
// one exit. The second body is held inside a trigger to count its stay messages.
TEST_F(StreamFeedTest, CollisionAndTriggerStreamsFollowTheMessages) {
  Ground();
  GameObject* ball = Ball("ball", Vector3(0, 0.6f, 0));  // no behaviour on it
  std::vector<std::string> seen;
  auto enter = rx::OnCollisionEnterAsObservable(ball).Subscribe(
      [&](const Collision* const& c) { seen.push_back("enter:" + c->GetCollider()->Name()); });
  auto exit = rx::OnCollisionExitAsObservable(ball).Subscribe(
      [&](const Collision* const& c) { seen.push_back("exit:" + c->GetCollider()->Name()); });
  // Stops at the first message, so the exact comparison below also shows that no exit came with
  // the enter.
  ASSERT_TRUE(world.StepUntil([&] { return !seen.empty(); }, 100));
  EXPECT_EQ(seen, (std::vector<std::string>{"enter:ground"}));
  ball->GetTransform()->SetPosition(Vector3(0, 5, 0));
  world.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"enter:ground", "exit:ground"}));

  GameObject* zone = GameObject::Create("zone");
  zone->GetTransform()->SetPosition(Vector3(10, 0, 0));
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize(Vector3(2, 2, 2));
  box->SetTrigger(true);
  GameObject* mover = Ball("mover", Vector3(10, 0, 0));
  // Kinematic, so it stays at the zone's centre instead of falling out while the stays are
  // counted.
  mover->GetComponent<Rigidbody>()->SetKinematic(true);
  int stays = 0;
  auto stay = rx::OnTriggerStayAsObservable(mover).Subscribe([&](Collider* const& other) {
    EXPECT_EQ(other, box);
    ++stays;
  });
  world.Step(6);
  EXPECT_EQ(stays, 5) << "entered on the first step, then a stay on every further step";
}

}  // namespace
}  // namespace physics_test
