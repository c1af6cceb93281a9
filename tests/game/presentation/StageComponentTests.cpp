// The stage's components: the masked zone's layers, the camera follow zone, the next-object display,
// random triggers, the scene toggle, and the scene provider markers.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Instantiate.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/presentation/SceneProviderA.h"
#include "game/presentation/SceneProviderB.h"
#include "game/presentation/StageZones.h"
#include "tests/game/presentation/ThrowLoopWorld.h"

namespace game::testing {
namespace {

using engine::Vector3;

// Runs the stage's components in a stepped world and observes them through messages, tasks and
// their own state. The fixture adds nothing to its base, from which the tests take m_world,
// display and turntable. A typical test wires its objects, steps so that they start, sends a
// message or request, and steps again before it checks the result. Work that lasts several frames
// is awaited with StepUntil. The provider test at the end needs none of the base's setup and uses
// a bare TestWorld.
class StageTest : public ThrowLoopWorld {};

// Without gravity the ball keeps to a straight line along z at 2 units per second, so a test can
// aim it at a zone.
engine::GameObject* Ball(const char* name, int layer, const Vector3& position) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(position);
  go->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 2});
  return go;
}

TEST_F(StageTest, AMaskedZoneWithLayersEightAndNineReportsLayerNineButNotLayerThree) {
  engine::GameObject* zone = Box("Zone", Vector3(5, 0.5f, 1), Vector3(1, 1, 0.5f));
  zone->GetComponent<engine::BoxCollider>()->SetTrigger(true);
  // The mask is 0x300; layer 3 would be bit 0x008, which is not in it.
  zone->AddComponent<MaskedTriggerZone>()->SetLayerMask((1u << 8) | (1u << 9));
  std::vector<engine::Transform*> seen;
  MessageListener l = MessageChannel<MaskedZoneMessage>::Subscribe<std::vector<engine::Transform*>>(
      &seen, [](MaskedZoneMessage* m, std::vector<engine::Transform*>* out) { out->push_back(m->Value().Get()); });
  engine::GameObject* nine = Ball("nine", 9, {5, 0.5f, 0});
  // Both balls start at z = 0 and reach the zone's centre at z = 1 after about 0.5 s of the 1 s
  // run. Both x positions, 5 and 5.3, lie inside the zone, so the layer alone decides which ball
  // is reported.
  Ball("three", 3, {5.3f, 0.5f, 0});
  m_world.StepSeconds(1.0f);
  // Ends the subscription while seen is still alive, because the callback writes through a bare
  // pointer to it.
  l.Dispose();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], nine->GetTransform());
}

// An end message is taken only while nothing is tracked. Leaving the bounds clears the camera's
// two targets, and the end of a result phase lets the zone accept a new end.
TEST_F(StageTest, TheFollowZoneTracksTheFirstEndUntilTheResultPhaseEndsAndOnlyInsideItsBounds) {
  engine::GameObject* zoneObject = Box("Camera Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
  zoneObject->GetComponent<engine::BoxCollider>()->SetTrigger(true);
  engine::GameObject* targetObject = engine::GameObject::Create("Follow Target");
  auto* constraint = targetObject->AddComponent<engine::PositionConstraint>();
  auto* camera = engine::GameObject::Create("Virtual Camera")->AddComponent<engine::VirtualCamera>();
  auto* zone = zoneObject->AddComponent<CameraFollowZone>();
  zone->m_followConstraint = engine::Ref<engine::PositionConstraint>(constraint);
  zone->m_camera = engine::Ref<engine::VirtualCamera>(camera);
  zone->m_bounds = engine::Ref<engine::Collider>(zoneObject->GetComponent<engine::BoxCollider>());
  // The three references are filled in before this first step, and the messages are sent only
  // after it.
  m_world.Step();
  engine::Transform* first = engine::GameObject::Create("first")->GetTransform();
  engine::Transform* second = engine::GameObject::Create("second")->GetTransform();
  PlayEndZoneMessage end;
  end.SetValue(engine::Ref<engine::Transform>(first));
  end.SetValue(engine::Ref<engine::Transform>(second));
  m_world.Step();
  EXPECT_EQ(zone->Tracked(), first) << "a second end while tracking changes nothing";
  EXPECT_EQ(constraint->GetSource(0).sourceTransform.Get(), first);
  EXPECT_EQ(camera->Follow(), targetObject->GetTransform());
  EXPECT_EQ(camera->LookAt(), targetObject->GetTransform());
  first->SetPosition({5, 0, 0});  // outside the bounds
  m_world.Step();
  EXPECT_EQ(camera->Follow(), nullptr);
  EXPECT_EQ(camera->LookAt(), nullptr);
  ResultPhaseMessage result;
  // True and then false run a whole result phase within one frame. It has to end before the next
  // message, or second would be ignored as it was the first time.
  result.SetValue(true);
  result.SetValue(false);
  end.SetValue(engine::Ref<engine::Transform>(second));
  m_world.Step();
  EXPECT_EQ(zone->Tracked(), second);
  // The new target takes the place of the old source; with a second source beside it the
  // constraint would be drawn to both objects.
  EXPECT_EQ(constraint->SourceCount(), 1);
  EXPECT_EQ(constraint->GetSource(0).sourceTransform.Get(), second);
  EXPECT_TRUE(constraint->ConstraintActive());
}

TEST_F(StageTest, TheDisplayAskedForKindTwoWhileShowingKindFourReturnsItAndShowsKindTwoAtRest) {
  SpawnState::NextKindRequest request{4};
  engine::Task<> first = request.SendAsync();
  // The wait has a limit, so a request that does not complete fails the assertion instead of
  // hanging the test.
  ASSERT_TRUE(m_world.StepUntil([&] { return first.IsCompleted(); }, 30));
  ThrowableObject* four = display->ShownObject();
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->Kind(), 4);
  // Serves as the reference for two checks: a second of turning must move the table more than 0.1
  // away from it, and showing kind 2 must bring it back to within 0.01.
  const engine::Quaternion start = turntable->Rotation();
  m_world.StepSeconds(1.0f);  // the turntable turns
  EXPECT_GT(engine::Quaternion::Angle(start, turntable->Rotation()), 0.1f);
  engine::Task<> second = request.SendWithValueAsync(2);
  ASSERT_TRUE(m_world.StepUntil([&] { return second.IsCompleted(); }, 30));
  ThrowableObject* two = display->ShownObject();
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->Kind(), 2);
  // The replaced object is given back for further use, not merely hidden.
  EXPECT_FALSE(four->IsInUse());
  // An object on display takes no part in play: with its collider off and a kinematic body it
  // neither falls nor pushes anything.
  EXPECT_FALSE(two->IsLive());
  EXPECT_FALSE(two->IsColliderEnabled());
  EXPECT_TRUE(two->Body()->IsKinematic());
  EXPECT_LT(engine::Quaternion::Angle(start, turntable->Rotation()), 0.01f);
  engine::Task<> none = request.SendWithValueAsync(-1);
  // The request must complete even though nothing new is shown, or a sender that awaits it would
  // not go on.
  ASSERT_TRUE(m_world.StepUntil([&] { return none.IsCompleted(); }, 30));
  EXPECT_EQ(display->ShownObject(), two) << "a negative kind keeps the shown object";
}

// The state is driven by hand with a made-up info. The whole part of normalizedTime counts the
// loops and the fraction is the position in the loop: 0.98 and 1.98 lie late in two successive
// loops, 1.10 early in the second.
TEST_F(StageTest, RandomTriggersRollOncePerLoopFromTheThreshold) {
  engine::GameObject* go = engine::GameObject::Create("Prop");
  auto* animator = go->AddComponent<engine::Animator>();
  RandomTriggerState state;
  state.m_triggers = {WeightedTrigger{"a", 0}, WeightedTrigger{"b", 0}};  // both always roll 0: a tie
  engine::AnimatorStateInfo info;
  info.normalizedTime = 0.98f;
  state.OnStateEnter(*animator, info, 0);
  state.OnStateUpdate(*animator, info, 0);
  EXPECT_TRUE(state.m_fired);
  // The prop's animator has no controller: the trigger it was told shows in its warning.
  EXPECT_TRUE(m_world.HasLog(engine::LogType::Warning, "parameter 'a' does not exist")) << "a tie goes to the first";
  EXPECT_FALSE(m_world.HasLog(engine::LogType::Warning, "parameter 'b'"));
  info.normalizedTime = 0.99f;
  state.m_triggers[0].m_roll = 7;  // a second roll in the same loop would overwrite it
  state.OnStateUpdate(*animator, info, 0);
  EXPECT_EQ(state.m_triggers[0].m_roll, 7) << "nothing more in the same loop";
  info.normalizedTime = 1.10f;
  state.OnStateUpdate(*animator, info, 0);
  // The flag is cleared early in the new loop, which is what allows the update at 1.98 to roll
  // again.
  EXPECT_FALSE(state.m_fired);
  // Weighted rolls cover 0..w.
  state.m_triggers = {WeightedTrigger{"a", 50}, WeightedTrigger{"b", 50}};
  info.normalizedTime = 1.98f;
  state.OnStateUpdate(*animator, info, 0);
  // The rolls are random, so the checks name bounds and not values.
  EXPECT_LE(state.m_triggers[0].m_roll, 50);
  EXPECT_GE(state.m_triggers[1].m_roll, 0);
}

TEST_F(StageTest, ThePlayfieldsDisplayShowsAndHidesAndItsPropPlaysRandomMoves) {
  auto* playfield = engine::Instantiate(engine::AssetDatabase::Load<engine::GameObject>("prefabs/Playfield").Get());
  // This local and turntable below hide the fixture's members of the same names, so the checks
  // concern the instantiated prefab.
  NextObjectDisplay* display = playfield->GetComponentInChildren<NextObjectDisplay>();
  AnimatedStageProp* prop = playfield->GetComponentInChildren<AnimatedStageProp>();
  // The chain stops at the first null, so no member is read through a missing component.
  ASSERT_TRUE(display && display->m_animator && prop && prop->m_animator && prop->m_secondAnimator);
  engine::Transform* turntable = display->m_animator->GetTransform();
  m_world.Step(2);
  EXPECT_FLOAT_EQ(turntable->LocalScale().x, 1.0f) << "the next object shows from the start";
  display->SetShownAsync(false).Forget();
  m_world.Step(20);
  EXPECT_FLOAT_EQ(turntable->LocalScale().y, 0.0f);
  display->SetShownAsync(true).Forget();
  m_world.Step(30);
  EXPECT_NEAR(turntable->LocalScale().z, 1.0f, 1e-5f);
  engine::Animator& body = *prop->m_secondAnimator;
  // Which loop ends in a move, and in which move, is random; the test waits until Idle is left and
  // then accepts either name.
  EXPECT_TRUE(m_world.StepUntil([&] { return !body.GetCurrentAnimatorStateInfo(0).IsName("Idle"); }, 200))
      << "a loop of the idle state ends in a hop or a wobble";
  const engine::AnimatorStateInfo move = body.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(move.IsName("Hop") || move.IsName("Wobble"));
  // The move has to lead back to Idle without outside help, so that later loops can roll again.
  EXPECT_TRUE(m_world.StepUntil([&] { return body.GetCurrentAnimatorStateInfo(0).IsName("Idle"); }, 60));
}

TEST_F(StageTest, TheSceneToggleHidesItsTarget) {
  engine::GameObject* target = engine::GameObject::Create("Decor");
  auto* toggle = engine::GameObject::Create("Toggle")->AddComponent<ToggleableSceneObject>();
  // The target is a component, so the object's transform stands in for the object.
  toggle->m_target = engine::Ref<engine::Component>(target->GetTransform());
  EXPECT_TRUE(toggle->IsActive());
  engine::Task<> hide = toggle->SetActiveAsync(false);
  // The task is complete without a step, so a caller that awaits it loses no frame.
  EXPECT_TRUE(hide.IsCompleted());
  EXPECT_FALSE(toggle->IsActive());
}

// Requests are separate for each component type: each one reaches the marker of its own type,
// though both markers live in the same world.
TEST(SceneProviderMarkers, BothMarkersAnswerAtTheFirstTickAfterEachRequest) {
  engine::testing::TestWorld world;
  auto* a = engine::GameObject::Create("A")->AddComponent<SceneProviderA>();
  auto* b = engine::GameObject::Create("B")->AddComponent<SceneProviderB>();
  world.Step();  // both have started
  engine::Task<ComponentLease<SceneProviderA>> first = SceneComponentRequest<SceneProviderA>::AcquireAsync({});
  world.Step();
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(first.GetResult().Value().Get(), a);
  engine::Task<ComponentLease<SceneProviderB>> second = SceneComponentRequest<SceneProviderB>::AcquireAsync({});
  world.Step();
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.GetResult().Value().Get(), b);
}

}  // namespace
}  // namespace game::testing
