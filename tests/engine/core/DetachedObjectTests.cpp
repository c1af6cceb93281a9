// Detached game objects (prefab contents, objects being built): no lifecycle until attached, then
// the engine's usual order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

namespace {

// File-scope so that probes on different objects write to one list, which keeps the order between
// objects as well as within one.
std::vector<std::string> g_events;

class Probe : public engine::MonoBehaviour {
 public:
  void Awake() override { g_events.push_back("Awake " + Name()); }
  void OnEnable() override { g_events.push_back("OnEnable " + Name()); }
  void OnDisable() override { g_events.push_back("OnDisable " + Name()); }
};

class DetachedObjectTest : public ::testing::Test {
 protected:
  // The list outlives a test, so it is emptied for each one. The body runs after world has been
  // constructed.
  DetachedObjectTest() { g_events.clear(); }
  engine::testing::TestWorld world;
};

TEST_F(DetachedObjectTest, NoLifecycleWhileDetachedThenPreOrderOnAttach) {
  engine::Ref<engine::GameObject> root = engine::GameObject::CreateDetached("root");
  engine::Ref<engine::GameObject> child = engine::GameObject::CreateDetached("child");
  child->GetTransform()->SetParent(root->GetTransform(), false);
  root->AddComponentInstance(new Probe());
  child->AddComponentInstance(new Probe());
  // On an attached, active object this pair would log OnDisable and OnEnable. Here both calls must
  // pass without a callback.
  child->SetActive(false);
  child->SetActive(true);
  EXPECT_TRUE(g_events.empty());
  EXPECT_FALSE(root->ActiveInHierarchy());
  EXPECT_EQ(root->GetScene(), nullptr);

  root->AttachDetached(engine::SceneManager::GetActiveScene());
  EXPECT_FALSE(root->IsDetached());
  EXPECT_FALSE(child->IsDetached());
  EXPECT_EQ(root->GetScene(), engine::SceneManager::GetActiveScene());
  // Each object finishes Awake and OnEnable before its child begins; the Awakes are not gathered
  // into a pass of their own.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Awake root", "OnEnable root", "Awake child", "OnEnable child"}));
  // Attaching works once per object; a second call throws even for the scene the object is already
  // in.
  EXPECT_THROW(root->AttachDetached(engine::SceneManager::GetActiveScene()), engine::InvalidOperationException);
}

TEST_F(DetachedObjectTest, AttachedUnderAnInactiveParentWaitsForIt) {
  engine::Ref<engine::GameObject> holder(engine::GameObject::Create("holder"));
  holder->SetActive(false);
  engine::Ref<engine::GameObject> go = engine::GameObject::CreateDetached("go");
  go->AddComponentInstance(new Probe());
  // No scene is passed, only a parent. The object leaves the detached state, yet the inactive
  // holder still holds back its Awake.
  go->AttachDetached(nullptr, holder->GetTransform());
  EXPECT_TRUE(g_events.empty());
  holder->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"Awake go", "OnEnable go"}));
}

}  // namespace
