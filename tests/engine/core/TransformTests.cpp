// Parent/child world math, reparenting and the hierarchy queries of Transform.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Compares each axis separately, so a failure names the component that is off. The tolerance
// absorbs rounding from the rotation math.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  // A parent is attached with false, which keeps the local pose. A fresh child therefore starts at
  // its parent's pose, not at the world origin.
  Transform* Make(const char* name, Transform* parent = nullptr) {
    Transform* t = GameObject::Create(name)->GetTransform();
    if (parent) t->SetParent(parent, false);
    return t;
  }
};

TEST_F(TransformTest, ChildWorldPoseComposesParentTranslationRotationAndScale) {
  Transform* parent = Make("parent");
  parent->SetPosition(Vector3(1, 2, 3));
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->SetLocalScale(Vector3(2, 2, 2));
  Transform* child = Make("child", parent);
  child->SetLocalPosition(Vector3(0, 0, 1));
  // Yaw 90 turns local forward (+z) into +x; scale 2 doubles it.
  ExpectNear(child->Position(), Vector3(3, 2, 3));
  // Direction takes the rotation but not the scale, so it stays at unit length.
  ExpectNear(child->Forward(), Vector3(1, 0, 0));
  ExpectNear(child->LossyScale(), Vector3(2, 2, 2));
  // The inverse undoes the steps in reverse order: the offset (2, 0, 0) rotates back to (0, 0, 2),
  // then halves to (0, 0, 1).
  ExpectNear(parent->InverseTransformPoint(child->Position()), Vector3(0, 0, 1));

  child->SetPosition(Vector3(1, 2, 5));
  // Setting a world position solves for the local one. The offset from the parent is (0, 0, 2);
  // undoing yaw 90 gives (-2, 0, 0), and dividing by scale 2 gives (-1, 0, 0).
  ExpectNear(child->LocalPosition(), Vector3(-1, 0, 0));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOnlyWhenAsked) {
  Transform* parent = Make("parent");
  parent->SetPosition(Vector3(10, 0, 0));
  parent->SetRotation(Quaternion::Euler(0, 0, 90));
  Transform* a = Make("a");
  a->SetPosition(Vector3(1, 1, 1));
  a->SetParent(parent, true);
  ExpectNear(a->Position(), Vector3(1, 1, 1));
  // The world rotation stays at identity although the parent is rolled by 90, so the local
  // rotation has to absorb the opposite roll. Angles are in degrees, hence the looser tolerance.
  ExpectNear(a->EulerAngles(), Vector3(0, 0, 0), 1e-3f);

  Transform* b = Make("b");
  b->SetLocalPosition(Vector3(1, 0, 0));
  b->SetParent(parent, false);
  ExpectNear(b->LocalPosition(), Vector3(1, 0, 0));
  ExpectNear(b->Position(), Vector3(10, 1, 0));  // roll 90 turns +x into +y
}

TEST_F(TransformTest, ChildrenKeepSiblingOrderAndFindWalksPaths) {
  Transform* root = Make("root");
  Transform* a = Make("a", root);
  Transform* b = Make("b", root);
  Transform* c = Make("c", b);
  EXPECT_EQ(root->ChildCount(), 2);
  EXPECT_EQ(root->GetChild(0), a);
  EXPECT_EQ(root->Find("b/c"), c);
  // A bare name is matched against direct children only, and c is a grandchild.
  EXPECT_EQ(root->Find("c"), nullptr);
  b->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  // Two children make 0 and 1 the valid indices, so 2 is the first one out of range.
  EXPECT_THROW(root->GetChild(2), engine::ArgumentOutOfRangeException);
  // Since c sits below root through b, this would close a loop in the hierarchy. It must be
  // refused and leave the tree intact for the checks that follow.
  EXPECT_THROW(root->SetParent(c), engine::InvalidOperationException);
  EXPECT_TRUE(c->IsChildOf(root));
  EXPECT_EQ(c->Root(), root);
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
  Transform* parent = Make("parent");
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  Transform* t = Make("t", parent);
  t->Rotate(Vector3(90, 0, 0), engine::Space::Self);  // pitch down in its own frame
  // The parent's yaw turns about the vertical axis, so it leaves a forward that points straight
  // down unchanged.
  ExpectNear(t->Forward(), Vector3(0, -1, 0));
  Transform* w = Make("w");
  w->Rotate(Vector3(0, 90, 0), engine::Space::World);
  ExpectNear(w->TransformPoint(Vector3(0, 0, 1)), Vector3(1, 0, 0));
}

TEST_F(TransformTest, ReparentingToRootReturnsToTheScene) {
  Transform* parent = Make("parent");
  Transform* child = Make("child", parent);
  auto* scene = engine::SceneManager::GetActiveScene();
  // Only parent counts as a root, yet the child still reports the scene it belongs to.
  EXPECT_EQ(scene->RootCount(), 1);
  EXPECT_EQ(child->GetGameObject()->GetScene(), scene);
  // A null parent moves the child back into the scene's root list instead of leaving it detached.
  child->SetParent(nullptr);
  EXPECT_EQ(scene->RootCount(), 2);
  EXPECT_EQ(parent->ChildCount(), 0);
}

}  // namespace
