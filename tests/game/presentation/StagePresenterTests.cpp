// Stage presets by stage code, the facing indicator, the masked-zone presenter and the result-phase
// hider.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Constraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/presentation/ConstraintAttacher.h"
#include "game/presentation/StagePresenters.h"

namespace game {
namespace {

using engine::GameObject;
using engine::testing::TestWorld;

// Puts the stage's presenters into small worlds and checks active flags, constraint sources and
// positions. Components that react to messages get one step to start before the first message is
// sent. Their reaction then happens inside the publishing call, so those checks follow without a
// step, while turning towards a target and following an object show only after the next step. A
// Prop ties an object with a constraint to a separate source, and Entry turns it into what an
// attach preset lists.
struct Prop {
  GameObject* go;
  engine::ParentConstraint* constraint;
  GameObject* source;
};

Prop MakeProp(const char* name) {
  GameObject* go = GameObject::Create(name);
  // The constraint is left without a source, so a count of 1 later on comes from the attacher.
  return {go, go->AddComponent<engine::ParentConstraint>(), GameObject::Create("source")};
}

// The entry keeps the source the prop has at this moment; a later change of p.source does not
// reach it, which is why the test below sets m_source by hand.
AttachEntry Entry(const Prop& p, bool onApply, bool onRevert) {
  AttachEntry e;
  e.m_activeOnApply = onApply;
  e.m_activeOnRevert = onRevert;
  e.m_constraint = engine::Ref<engine::ParentConstraint>(p.constraint);
  e.m_source = engine::Ref<engine::Transform>(p.source->GetTransform());
  return e;
}

TEST(ConstraintAttacherTest, FirstPresetOfACodeWinsAndReapplyingRevertsFirst) {
  TestWorld world;
  Prop a = MakeProp("a"), b = MakeProp("b");
  GameObject* host = GameObject::Create("attacher");
  auto* attacher = host->AddComponent<ConstraintAttacher>();
  AttachPreset first;
  first.m_code = 4;
  first.m_entries = {Entry(a, true, false)};
  AttachPreset second;
  second.m_code = 4;
  second.m_entries = {Entry(b, false, true)};
  // The presets are copied in, so later changes go through Presets() and not through first or
  // second.
  attacher->Presets() = {first, second};
  world.Step();
  // Both flags start opposite to what the presets would set: the first would turn a on, the second
  // would turn b off. Finding both on afterwards shows that only the first was applied.
  b.go->SetActive(true);
  a.go->SetActive(false);
  StageEventMessage::Publish(4);
  EXPECT_EQ(attacher->Current(), &attacher->Presets()[0]);
  EXPECT_TRUE(a.go->ActiveSelf());
  EXPECT_TRUE(b.go->ActiveSelf());  // the second preset with the code is never looked at
  ASSERT_EQ(a.constraint->SourceCount(), 1);
  EXPECT_EQ(a.constraint->GetSource(0).sourceTransform.Get(), a.source->GetTransform());

  // Once more: the entry reverts (inactive) and applies again (active); source 0 is replaced.
  a.source = GameObject::Create("other");
  attacher->Presets()[0].m_entries[0].m_source = engine::Ref<engine::Transform>(a.source->GetTransform());
  StageEventMessage::Publish(4);
  EXPECT_TRUE(a.go->ActiveSelf());
  EXPECT_EQ(a.constraint->SourceCount(), 1);
  EXPECT_EQ(a.constraint->GetSource(0).sourceTransform.Get(), a.source->GetTransform());

  // Another code's preset reverts the applied one; a code without a preset changes nothing.
  AttachPreset third;
  third.m_code = 9;
  attacher->Presets().push_back(third);
  attacher->ActivateByCode(9);
  // The preset for code 9 has no entries, so a can only have been switched off by the revert of
  // the first preset, whose entry has m_activeOnRevert false.
  EXPECT_FALSE(a.go->ActiveSelf());
  EXPECT_EQ(attacher->Current(), &attacher->Presets()[2]);
  attacher->ActivateByCode(77);
  EXPECT_EQ(attacher->Current(), &attacher->Presets()[2]);
}

TEST(FacingIndicatorTest, ShowsWithinAbout72Point5Degrees) {
  TestWorld world;
  GameObject* host = GameObject::Create("indicator");
  // If the height were kept, z would be 5 / sqrt(34), about 0.86, and the case just inside the
  // limit would give about 0.26, below 0.3.
  host->GetTransform()->SetPosition({0, 3, 5});  // flattened direction (0, 0, 1)
  GameObject* shown = GameObject::Create("shown");
  GameObject* target = GameObject::Create("target");
  host->AddComponent<FacingIndicator>()->Setup(shown, target->GetTransform());
  // acos(0.3) is about 1.2661 rad, or 72.54 degrees, so the cases lie at about 72.34 and 72.74.
  const float limit = std::acos(0.3f) * 57.29578f;
  // The order matters: 0 comes after the hidden case and so shows that the indicator also returns.
  for (auto [angle, facing] : {std::pair{limit - 0.2f, true}, std::pair{limit + 0.2f, false}, std::pair{0.0f, true}}) {
    target->GetTransform()->SetRotation(engine::Quaternion::Euler(0, angle, 0));
    world.Step();
    EXPECT_EQ(shown->ActiveSelf(), facing) << angle;
  }
}

class Presenter : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* host = GameObject::Create("presenter");
    presenter = host->AddComponent<MaskedZonePresenter>();
    mover = GameObject::Create("mover");
    presenter->Setup(mover->GetTransform(), nullptr);
    world.Step();
  }
  // An object root with its collider on a child, under its kind's container.
  engine::Transform* MakeObject(const char* name, GameObject* container) {
    GameObject* root = GameObject::Create(name);
    root->GetTransform()->SetParent(container->GetTransform());
    GameObject* collider = GameObject::Create("collider");
    collider->GetTransform()->SetParent(root->GetTransform());
    collider->GetTransform()->SetPosition({1, 2, 3});
    // A zone reports the collider's transform, so that is what the tests pass on; Parent() leads
    // from it to the object's root.
    return collider->GetTransform();
  }
  TestWorld world;
  MaskedZonePresenter* presenter = nullptr;
  GameObject* mover = nullptr;
  MaskedZoneMessage zone;
  ResultPhaseMessage result;
};

// A presentation lasts from result true to result false. The first report within it becomes the
// target, and the false clears the target and hides its object.
TEST_F(Presenter, TakesOneReportPerPresentationAndReleasesOnlyThatObject) {
  GameObject* container = GameObject::Create("kind container");
  engine::Transform* first = MakeObject("first", container);
  engine::Transform* second = MakeObject("second", container);
  zone.SetValue(engine::Ref<engine::Transform>(first));
  world.Step();
  EXPECT_EQ(presenter->Target(), nullptr);  // during play a report is never claimed
  EXPECT_TRUE(first->Parent()->GetGameObject()->ActiveSelf());
  result.SetValue(true);
  zone.SetValue(engine::Ref<engine::Transform>(first));
  EXPECT_EQ(presenter->Target(), first);
  EXPECT_EQ(mover->GetTransform()->Position(), engine::Vector3(1, 2, 3));
  zone.SetValue(engine::Ref<engine::Transform>(second));
  EXPECT_EQ(presenter->Target(), first);  // a second report is ignored
  // Moving the root from the origin carries the collider from (1, 2, 3) to (5, 6, 7), so a mover
  // that followed the root would fail here.
  first->Parent()->SetPosition({4, 4, 4});
  world.Step();
  EXPECT_EQ(mover->GetTransform()->Position(), first->Position());  // follows its object
  result.SetValue(false);
  EXPECT_EQ(presenter->Target(), nullptr);
  // The collider's parent is what gets hidden. Hiding the container instead would take every
  // object of that kind with it, including second.
  EXPECT_FALSE(first->Parent()->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(second->Parent()->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(container->ActiveSelf());
  zone.SetValue(engine::Ref<engine::Transform>(second));
  EXPECT_EQ(presenter->Target(), nullptr);  // still claimed until the next presentation
}

TEST(ResultPhaseHiderTest, HidesItsTargetDuringAResultPresentation) {
  TestWorld world;
  GameObject* target = GameObject::Create("hud");
  GameObject::Create("hider")->AddComponent<ResultPhaseHider>()->SetTarget(target);
  world.Step();
  ResultPhaseMessage result;
  result.SetValue(true);
  EXPECT_FALSE(target->ActiveSelf());
  result.SetValue(false);
  EXPECT_TRUE(target->ActiveSelf());
}

}  // namespace
}  // namespace game
