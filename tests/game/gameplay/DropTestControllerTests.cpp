// The drop test bed: one drop per held Space, the next object after 0.75 s, merges of dropped pairs.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/DropTestController.h"

namespace game {
namespace {

using engine::Vector3;

// Drives a DropTestController with scripted key presses and direct Spawn calls, and reads the
// results off the scene. SetUp builds three sphere prefabs for kinds 0 to 2, a hold point and a
// container, then steps the world once so that an object is already held when a test begins.
// Dropped objects are children of the container, so counting and finding them goes through its
// transform. With a radius of 0.5, two spheres spawned less than 1 apart overlap from the start.
class DropTestControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ScriptedInput::AddKeyboard();
    for (int k = 0; k < 3; ++k) {
      engine::Ref<engine::GameObject> prefab = engine::GameObject::CreateDetached("Kind " + std::to_string(k));
      prefab->AddComponent<engine::Rigidbody>();
      prefab->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
      m_prefabs.push_back(prefab);
    }
    m_hold = engine::GameObject::Create("Hold Point");
    m_hold->GetTransform()->SetPosition(Vector3(0, 5, 0));
    m_container = engine::GameObject::Create("Dropped");
    engine::GameObject* go = engine::GameObject::Create("Drop Test");
    m_controller = go->AddComponent<DropTestController>();
    m_controller->SetPrefabs(m_prefabs);
    m_controller->SetHoldPoint(m_hold->GetTransform());
    m_controller->SetContainer(m_container->GetTransform());
    m_world.Step(1);  // Start holds the first object
  }
  void TearDown() override {
    // The fixture owns the prefabs and destroys them here, while m_world still exists; members are
    // destructed only after TearDown.
    for (auto& prefab : m_prefabs) engine::Object::DestroyImmediate(prefab.Get());
  }
  int Dropped() const { return m_container->GetTransform()->ChildCount(); }
  engine::Rigidbody* DroppedBody(int i) const {
    return m_container->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<engine::Rigidbody>();
  }

  engine::testing::TestWorld m_world;
  std::vector<engine::Ref<engine::GameObject>> m_prefabs;
  engine::GameObject* m_hold = nullptr;
  engine::GameObject* m_container = nullptr;
  DropTestController* m_controller = nullptr;
};

TEST_F(DropTestControllerTest, HoldingSpaceDropsOneAndTheNextFollowsAtTheDropPosition) {
  ASSERT_NE(m_controller->Held(), nullptr);
  EXPECT_FALSE(m_controller->Held()->UseGravity());
  EXPECT_EQ(m_controller->Held()->GetTransform()->Parent(), m_hold->GetTransform());
  // Moved off the hold point at (0, 5, 0), so the later checks can tell the drop position from the
  // holder's own.
  m_controller->Held()->GetTransform()->SetPosition(Vector3(1, 5, 0));
  engine::ScriptedInput::PressKey(engine::Key::Space);
  ASSERT_TRUE(m_world.StepUntil([&] { return m_controller->Held() == nullptr; }, 5));
  m_world.Step(5);  // Space still held: nothing more is dropped
  engine::ScriptedInput::ReleaseKey(engine::Key::Space);
  EXPECT_EQ(Dropped(), 1);
  EXPECT_EQ(m_controller->SpawnPosition(), Vector3(1, 5, 0));
  EXPECT_TRUE(DroppedBody(0)->UseGravity());
  // The steps taken since the drop count toward the 0.75 s, so 0.55 s still falls short and 0.15 s
  // more passes it, although the two add up to only 0.70 s.
  m_world.StepSeconds(0.55f);
  EXPECT_EQ(m_controller->Held(), nullptr) << "not before 0.75 s";
  m_world.StepSeconds(0.15f);
  ASSERT_NE(m_controller->Held(), nullptr);
  EXPECT_EQ(m_controller->Held()->GetTransform()->Position(), Vector3(1, 5, 0));
}

TEST_F(DropTestControllerTest, TwoTopKindObjectsDisappearWithoutANewOne) {
  // Kind 2 is the last of the three prefabs, so there is no kind 3 to create. At 0.8 apart the
  // spheres overlap by 0.2.
  m_controller->Spawn(2, m_container->GetTransform(), Vector3(0, 0, 0));
  m_controller->Spawn(2, m_container->GetTransform(), Vector3(0.8f, 0, 0));
  m_world.Step(3);
  EXPECT_EQ(Dropped(), 0);
  EXPECT_TRUE(m_controller->MergeQueue().empty());
}

TEST_F(DropTestControllerTest, AHeldObjectNeverMerges) {
  engine::Rigidbody* held = m_controller->Held();
  const std::string kind = held->GetGameObject()->Name();
  // Objects are named after their kind number, so the name yields an overlapping partner of the
  // held object's own kind.
  m_controller->Spawn(std::stoi(kind), m_container->GetTransform(), held->GetTransform()->Position() + Vector3(0.8f, 0, 0));
  m_world.Step(3);
  EXPECT_EQ(m_controller->Held(), held);
  // The one child is the partner just spawned; the held object hangs under the hold point and is
  // not counted.
  EXPECT_EQ(Dropped(), 1);
}

TEST_F(DropTestControllerTest, ThreeTouchingObjectsMergeOncePerPair) {
  m_controller->Spawn(0, m_container->GetTransform(), Vector3(0, 0, 0));
  m_controller->Spawn(0, m_container->GetTransform(), Vector3(0.8f, 0, 0));
  m_controller->Spawn(0, m_container->GetTransform(), Vector3(0.4f, 0.7f, 0));
  const auto count = [&](const char* name) {
    int n = 0;
    for (int i = 0; i < m_container->GetTransform()->ChildCount(); ++i) {
      n += m_container->GetTransform()->GetChild(i)->GetGameObject()->Name() == name ? 1 : 0;
    }
    return n;
  };
  // Stops at the first step without a kind 0 object, because further steps could let the new kind
  // 1 objects merge in turn and spoil the count. The three centres are about 0.8 apart, so all
  // three pairs overlap.
  ASSERT_TRUE(m_world.StepUntil([&] { return count("0") == 0; }, 10));
  std::multiset<std::string> names;
  for (int i = 0; i < m_container->GetTransform()->ChildCount(); ++i) {
    names.insert(m_container->GetTransform()->GetChild(i)->GetGameObject()->Name());
  }
  EXPECT_EQ(names.count("0"), 0u) << "every object involved is destroyed";
  EXPECT_EQ(names.count("1"), 3u) << "one merge per pair";
}

TEST_F(DropTestControllerTest, HeldKindsStayBelowThePrefabCount) {
  std::set<std::string> kinds;
  // A limit of 5 exceeds the three prefabs, so the controller has to cap it. If the kinds are
  // equally likely, 60 draws miss one of them less than once in a billion runs.
  m_controller->SetKindLimit(5);
  for (int i = 0; i < 60; ++i) {
    m_controller->SpawnNext();
    kinds.insert(m_controller->Held()->GetGameObject()->Name());
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"0", "1", "2"}));
}

}  // namespace
}  // namespace game
