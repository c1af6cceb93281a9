// Instantiate: deep copies through reflection, references inside the copied tree re-pointed to the
// copy, references outside kept, and a failed copy leaving nothing behind.

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"

using namespace assets_test;
using engine::GameObject;
using engine::Ref;

namespace {

// Builds a small tree whose two components refer to each other and to an object beside the tree,
// so that a copy has both inside and outside references to settle.
class InstantiateTest : public AssetTest {
 protected:
  // root (Spinner -> child, partner = child's Spinner, links = [child, outside]) / child (Spinner -> root)
  void SetUp() override {
    outside = GameObject::Create("Outside");
    root = GameObject::Create("Root");
    root->GetTransform()->SetLocalPosition(engine::Vector3(1, 0, 0));
    child = GameObject::Create("Child");
    // With false the child keeps its local position, so it moves along with the root to (1, 0, 0).
    child->GetTransform()->SetParent(root->GetTransform(), false);
    auto* rs = root->AddComponent<Spinner>();
    auto* cs = child->AddComponent<Spinner>();
    rs->m_target = child->GetTransform();
    rs->m_partner = cs;
    rs->m_links = {Ref<GameObject>(child.Get()), Ref<GameObject>(outside.Get())};
    rs->m_tuning.steps = {4, 5};
    rs->m_label = "root";
    cs->m_target = outside->GetTransform();
    cs->m_partner = rs;
    // Disabled so that a copy must carry the flag over; the copied child then logs Awake but no
    // OnEnable.
    cs->SetEnabled(false);
    // Adding the components above has already logged events. Clearing them leaves only what the
    // copy causes.
    Events().clear();
  }
  Ref<GameObject> outside, root, child;
};

TEST_F(InstantiateTest, CopyRepointsReferencesInsideTheTreeAndKeepsThoseOutside) {
  GameObject* copy = engine::Instantiate(root.Get());
  // Only the top object of the copy gets the suffix; the child below keeps its name.
  EXPECT_EQ(copy->Name(), "Root(Clone)");
  ASSERT_EQ(copy->GetTransform()->ChildCount(), 1);
  GameObject* copyChild = copy->GetTransform()->GetChild(0)->GetGameObject();
  EXPECT_EQ(copyChild->Name(), "Child");
  auto* rs = copy->GetComponent<Spinner>();
  auto* cs = copyChild->GetComponent<Spinner>();
  ASSERT_NE(rs, root->GetComponent<Spinner>());
  // The copy must point at its own child. Still pointing at the original's child would tie the two
  // trees together.
  EXPECT_EQ(rs->m_target.Get(), copyChild->GetTransform());
  EXPECT_EQ(rs->m_partner.Get(), cs);
  ASSERT_EQ(rs->m_links.size(), 2u);
  EXPECT_EQ(rs->m_links[0].Get(), copyChild);
  EXPECT_EQ(rs->m_links[1].Get(), outside.Get());  // outside the tree: kept
  EXPECT_EQ(cs->m_target.Get(), outside->GetTransform());
  EXPECT_EQ(cs->m_partner.Get(), rs);
  EXPECT_EQ(rs->m_tuning.steps, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(rs->m_label, "root");
  EXPECT_FALSE(cs->Enabled());
  EXPECT_EQ(copy->GetTransform()->Position(), engine::Vector3(1, 0, 0));
  // The original is untouched and the copy is alive in the active scene.
  EXPECT_EQ(root->GetComponent<Spinner>()->m_partner.Get(), child->GetComponent<Spinner>());
  EXPECT_EQ(copy->GetScene(), engine::SceneManager::GetActiveScene());
  // The root's Awake already sees its target, so the references are settled before any callback
  // runs. The root also finishes OnEnable before the child wakes.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Awake Root(Clone) target=Child", "OnEnable Root(Clone)", "Awake Child target=Outside"}));
}

TEST_F(InstantiateTest, ParentAndWorldPositionStays) {
  Ref<GameObject> holder(GameObject::Create("Holder"));
  holder->GetTransform()->SetPosition(engine::Vector3(10, 0, 0));
  // With false the root's local (1, 0, 0) is kept under a parent at (10, 0, 0), giving 11. With
  // true the world position stays at 1, so the local one has to become -9.
  GameObject* local = engine::Instantiate(root.Get(), holder->GetTransform(), false);
  GameObject* world = engine::Instantiate(root.Get(), holder->GetTransform(), true);
  EXPECT_EQ(local->GetTransform()->Parent(), holder->GetTransform());
  EXPECT_EQ(local->GetTransform()->Position(), engine::Vector3(11, 0, 0));
  EXPECT_EQ(world->GetTransform()->Position(), engine::Vector3(1, 0, 0));
  // The given position replaces the root's own (1, 0, 0) and is not added to it.
  GameObject* placed = engine::Instantiate(root.Get(), engine::Vector3(0, 5, 0), engine::Quaternion::Identity());
  EXPECT_EQ(placed->GetTransform()->Position(), engine::Vector3(0, 5, 0));
}

TEST_F(InstantiateTest, InstantiatingAComponentReturnsTheCopysMatchingComponent) {
  auto* original = child->GetComponent<Spinner>();
  // The whole object that owns the component is copied, and the result is the component on the
  // copy that corresponds to the one passed in.
  Spinner* copy = engine::Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  // Here the child is the top of the copied tree, so it is the one that gets the suffix.
  EXPECT_EQ(copy->GetGameObject()->Name(), "Child(Clone)");
  EXPECT_EQ(copy->m_partner.Get(), root->GetComponent<Spinner>());  // root is outside the copied tree
}

// Not registered for reflection, which copying depends on to read a component's fields.
class Unregistered : public engine::MonoBehaviour {};

TEST_F(InstantiateTest, UnregisteredComponentFailsTheCopyAndLeavesNothing) {
  child->AddComponent<Unregistered>();
  // Counting transforms covers whole objects, so a half-built copy left behind would raise the
  // number.
  const size_t before = engine::FindObjectsOfType<engine::Transform>(true).size();
  EXPECT_THROW(engine::Instantiate(root.Get()), engine::InvalidOperationException);
  EXPECT_EQ(engine::FindObjectsOfType<engine::Transform>(true).size(), before);
  // The root's Spinner would have logged an Awake, so an empty log shows that no part of the copy
  // came alive before the failure.
  EXPECT_TRUE(Events().empty());
}

TEST_F(InstantiateTest, PrefabAssetCopiesComeAliveWhileTheAssetStaysDetached) {
  auto prefab = engine::AssetDatabase::Load<GameObject>("prefabs/ball");
  // A loaded prefab is kept out of the scene, so it is not active itself; only its copies are.
  EXPECT_TRUE(prefab->IsDetached());
  EXPECT_FALSE(prefab->ActiveInHierarchy());
  GameObject* a = engine::Instantiate(prefab.Get());
  GameObject* b = engine::Instantiate(prefab.Get());
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_FALSE(a->IsDetached());
  // Each copy must have a target of its own. A shared one would mean the reference still led into
  // the prefab.
  EXPECT_NE(a->GetComponent<Spinner>()->m_target.Get(), b->GetComponent<Spinner>()->m_target.Get());
  EXPECT_EQ(a->GetComponent<Spinner>()->m_target->GetGameObject()->GetTransform()->Parent(), a->GetTransform());
  // Making copies must not wake the asset, or its own components would start running.
  EXPECT_FALSE(prefab->GetComponent<Spinner>()->IsAwake());
}

}  // namespace
