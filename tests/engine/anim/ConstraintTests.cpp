// Position, scale and parent constraints: weighted sources, offsets, the active flag, evaluated after
// the scripts' Update.

#include <gtest/gtest.h>

#include "engine/anim/Constraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

Transform* At(const char* name, Vector3 p) {
  Transform* t = GameObject::Create(name)->GetTransform();
  t->SetPosition(p);
  return t;
}

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Each step is evaluated afresh from the rest pose, so the start position (5, 5, 5) has no effect
// on the results. Sources are summed by weight, the offset is added, and the constraint's own
// weight then blends between rest and that target.
TEST(ConstraintTest, PositionBlendsWeightedSourcesRestOffsetAndWeight) {
  testing::TestWorld world;
  Transform* a = At("a", {10, 0, 0});
  Transform* b = At("b", {0, 10, 0});
  Transform* t = At("t", {5, 5, 5});
  auto* c = t->GetGameObject()->AddComponent<PositionConstraint>();
  c->AddSource({Ref<Transform>(a), 0.25f});
  world.Step(1);
  ExpectNear(t->Position(), {2.5f, 0, 0});  // a quarter of the way from rest (0) to a
  // The weights now add up to exactly 1, so rest keeps no share: 0.25 * 10 on x and 0.75 * 10 on
  // y, plus the offset's 1 on z.
  c->AddSource({Ref<Transform>(b), 0.75f});
  c->SetTranslationOffset({0, 0, 1});
  world.Step(1);
  ExpectNear(t->Position(), {2.5f, 7.5f, 1});
  // 3 : 0.75 becomes 0.8 : 0.2, giving (8, 2, 0), or (8, 2, 1) with the offset. Half of that from
  // a rest of 0 is (4, 1, 0.5).
  c->SetSource(0, {Ref<Transform>(a), 3.0f});  // weights over 1 are normalised: 3 : 0.75
  c->SetWeight(0.5f);
  world.Step(1);
  ExpectNear(t->Position(), {4.0f, 1.0f, 0.5f});
  c->SetConstraintActive(false);
  t->SetPosition({9, 9, 9});
  world.Step(1);
  ExpectNear(t->Position(), {9, 9, 9});
  EXPECT_THROW(c->GetSource(2), ArgumentOutOfRangeException);
}

TEST(ConstraintTest, ScaleFollowsTheSourcesWorldScaleUnderAScaledParent) {
  testing::TestWorld world;
  Transform* src = At("src", {});
  src->SetLocalScale({4, 4, 4});
  Transform* parent = At("parent", {});
  parent->SetLocalScale({2, 2, 2});
  Transform* t = At("t", {});
  t->SetParent(parent);
  auto* c = t->GetGameObject()->AddComponent<ScaleConstraint>();
  c->AddSource({Ref<Transform>(src), 1});
  world.Step(1);
  ExpectNear(t->LossyScale(), {4, 4, 4});
  // The world scale wanted is 4 and the parent contributes 2, so the constraint has to write a
  // local scale of 4 / 2 = 2.
  ExpectNear(t->LocalScale(), {2, 2, 2});
}

TEST(ConstraintTest, ParentCarriesOffsetsInTheSourcesSpaceAndDropsDestroyedSources) {
  testing::TestWorld world;
  Transform* src = At("src", {1, 0, 0});
  src->SetRotation(Quaternion::Euler(0, 90, 0));
  Transform* t = At("t", {});
  auto* c = t->GetGameObject()->AddComponent<ParentConstraint>();
  c->AddSource({Ref<Transform>(src), 1});
  c->SetTranslationOffset(0, {0, 0, 1});  // one unit ahead of the source: +x after its turn
  c->SetRotationOffset(0, {0, 90, 0});
  world.Step(1);
  ExpectNear(t->Position(), {2, 0, 0});
  // The rotation offset adds to the source's own turn: 90 + 90 = 180.
  EXPECT_NEAR(t->EulerAngles().y, 180.0f, 1e-3f);
  Object::DestroyImmediate(src->GetGameObject());
  world.Step(1);
  ExpectNear(t->Position(), {0, 0, 0});  // only the rest pose is left
}

}  // namespace
}  // namespace engine
