// Pooled contact effects: placement and scale, return after the start lifetime, growth past the
// preload, destroyed parents and kinds outside the entries.

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/anim/Constraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/ContactEffectMessage.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/presentation/PooledParticleEffect.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Drives the pooled effects through published messages and reads the outcome from the transform
// tree and the idle counts. The fixture registers three kinds, each with its own container and an
// inactive prefab with a start lifetime of 1 s, then steps the world until the pools are filled. A
// message shows its effect before Publish returns, and stepping past the lifetime brings the
// effect back to its pool. The two content tests at the end run the shipped stage prefab instead
// and set the content roots before loading it.
class PooledEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* host = GameObject::Create("effects");
    effects = host->AddComponent<PooledParticleEffect>();
    for (int kind = 0; kind < 3; ++kind) {
      GameObject* prefab = GameObject::Create("prefab");
      prefab->AddComponent<engine::ParticleSystem>()->Main().startLifetime = 1.0f;
      prefab->SetActive(false);
      GameObject* container = GameObject::Create("container");
      containers.push_back(container->GetTransform());
      ContactEffectEntry entry;
      entry.m_container = engine::Ref<engine::Transform>(container->GetTransform());
      entry.m_prefab = engine::Ref<engine::GameObject>(prefab);
      // The index in Entries is the kind a message names, and containers is filled in the same
      // order so that both can be indexed by kind.
      effects->Entries().push_back(std::move(entry));
    }
    // A test that published at once would meet a partly filled pool; 12 steps cover the ten with
    // two to spare.
    world.Step(12);  // preloads of 10, one per frame
  }

  // Active effects under a transform.
  static std::vector<engine::Transform*> Active(engine::Transform* parent) {
    // Idle instances stay in the container as inactive children, so ChildCount alone would count
    // them too.
    std::vector<engine::Transform*> out;
    for (int i = 0; i < parent->ChildCount(); ++i)
      if (parent->GetChild(i)->GetGameObject()->ActiveSelf()) out.push_back(parent->GetChild(i));
    return out;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  engine::testing::TestWorld world;
  PooledParticleEffect* effects = nullptr;
  std::vector<engine::Transform*> containers;
  ContactEffectMessage message;
};

TEST_F(PooledEffects, WaterEffectIsPlacedScaledAndReturnedAfterItsLifetime) {
  EXPECT_EQ(effects->IdleCount(1), 10);
  message.Publish(1, {1, 0.2f, 3}, {2, 2, 2}, nullptr);
  const auto active = Active(containers[1]);
  ASSERT_EQ(active.size(), 1u);
  const Vector3 p = active[0]->Position();
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 0.2f, 1e-5f);
  EXPECT_NEAR(p.z, 3, 1e-5f);
  EXPECT_EQ(active[0]->LocalScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(Active(containers[0]).empty());
  world.StepSeconds(1.1f);
  EXPECT_TRUE(Active(containers[1]).empty());
  EXPECT_EQ(effects->IdleCount(1), 10);
}

TEST_F(PooledEffects, ZeroScaleMergeShowsNaturalSize) {
  message.Publish(0, {0, 0, 0}, {0, 0, 0}, nullptr);
  const auto active = Active(containers[0]);
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0]->LocalScale(), Vector3::One());
}

TEST_F(PooledEffects, ElevenEffectsPastAPreloadOfTenAllReturn) {
  // Ten messages empty the pool and the eleventh needs a new instance. That one joins the pool on
  // its return, so the idle count ends at 11 and not at 10.
  for (int i = 0; i < 11; ++i) message.Publish(0, {0, 0, 0}, {1, 1, 1}, nullptr);
  EXPECT_EQ(effects->IdleCount(0), 0);
  EXPECT_EQ(Active(containers[0]).size(), 11u);
  world.StepSeconds(1.1f);
  EXPECT_EQ(effects->IdleCount(0), 11);
  EXPECT_TRUE(Active(containers[0]).empty());
}

TEST_F(PooledEffects, NamedParentIsUsedAndADestroyedOneFallsBackToTheContainer) {
  GameObject* parent = GameObject::Create("object");
  message.Publish(2, {0, 1, 0}, {1, 1, 1}, parent->GetTransform());
  EXPECT_EQ(Active(parent->GetTransform()).size(), 1u);
  world.StepSeconds(1.1f);
  EXPECT_EQ(Active(containers[2]).size(), 0u);
  EXPECT_EQ(containers[2]->ChildCount(), 10);  // back under its container

  GameObject* gone = GameObject::Create("gone");
  // The reference is taken while the object lives and read after its destruction, as happens to a
  // sender whose parent object goes away before the contact is published.
  const engine::Ref<engine::Transform> goneParent(gone->GetTransform());
  engine::Object::DestroyImmediate(gone);
  message.Publish(2, {0, 1, 0}, {1, 1, 1}, goneParent.Get());
  EXPECT_EQ(Active(containers[2]).size(), 1u);
}

TEST_F(PooledEffects, KindOutsideTheEntriesThrowsToThePublisher) {
  // Kinds 0 to 2 are registered, so 3 is the first index past the end. The exception can reach
  // this line only because the effect is handled inside the Publish call.
  EXPECT_THROW(message.Publish(3, {0, 0, 0}, {1, 1, 1}, nullptr), std::out_of_range);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(StagePresentationContent, SplashFromTheShippedPrefabAppearsUnderItsContainer) {
  engine::testing::TestWorld world;
  engine::AssetDatabase::SetContentRoots({TM_TEST_CONTENT_DIR});
  auto prefab = engine::AssetDatabase::Load<engine::GameObject>("prefabs/stage/stage_presentation");
  engine::GameObject* stage = engine::Instantiate(prefab.Get());
  auto* effects = stage->GetComponentInChildren<PooledParticleEffect>();
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(effects->Entries().size(), 3u);
  world.Step(12);
  for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(effects->IdleCount(kind), 10) << kind;
  engine::Transform* water = effects->Entries()[1].m_container.Get();
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->GetGameObject()->Name(), "WaterEffects");
  ContactEffectMessage message;
  message.Publish(1, {0, 0, 0}, {1, 1, 1}, nullptr);
  // Particles appear as the system is stepped, so a few frames have to pass before the count is
  // read.
  world.Step(3);
  engine::ParticleSystem* splash = nullptr;
  // One message was published and idle instances are inactive, so the active child is the splash.
  for (int i = 0; i < water->ChildCount(); ++i)
    if (water->GetChild(i)->GetGameObject()->ActiveSelf()) splash = water->GetChild(i)->GetGameObject()->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(splash, nullptr);
  EXPECT_GT(splash->ParticleCount(), 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(StagePresentationContent, PlayStartPresetMovesTheFlagAndShowsTheStage) {
  engine::testing::TestWorld world;
  engine::AssetDatabase::SetContentRoots({TM_TEST_CONTENT_DIR});
  auto prefab = engine::AssetDatabase::Load<engine::GameObject>("prefabs/stage/stage_presentation");
  engine::GameObject* stage = engine::Instantiate(prefab.Get());
  world.Step(2);
  StageEventMessage::Instance().SetValue(4);
  world.Step(2);
  engine::GameObject* flag = nullptr;
  engine::GameObject* anchor = nullptr;
  // The argument true takes in inactive objects as well, so a hidden flag is still found and fails
  // at the ActiveSelf check instead of at the null check.
  for (engine::Transform* t : stage->GetComponentsInChildren<engine::Transform>(true)) {
    if (t->GetGameObject()->Name() == "Flag") flag = t->GetGameObject();
    if (t->GetGameObject()->Name() == "AnchorPlay") anchor = t->GetGameObject();
  }
  ASSERT_NE(flag, nullptr);
  ASSERT_NE(anchor, nullptr);
  EXPECT_TRUE(flag->ActiveSelf());
  auto* constraint = flag->GetComponent<engine::ParentConstraint>();
  ASSERT_EQ(constraint->SourceCount(), 1);
  EXPECT_EQ(constraint->GetSource(0).sourceTransform.Get(), anchor->GetTransform());
  // The message instance is shared and outlives this test's world, so it is not left at 4 for the
  // tests that follow.
  StageEventMessage::Instance().SetValue(1);
}

}  // namespace
}  // namespace game
