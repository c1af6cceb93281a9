// The throw loop from start to throw: ended at start, a paused begin that holds an object, kinds
// asked of the spawner, the impulse and the next object 0.5 s later, pause, ends, and the signals.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "tests/game/presentation/ThrowLoopWorld.h"

namespace game::testing {
namespace {

using engine::Vector3;

// Adds nothing to the base; it gives these tests their own suite name. GoogleTest builds a new
// fixture for each test, so held objects and counts kept in its fields do not carry over.
class ThrowLoopTest : public ThrowLoopWorld {};

TEST_F(ThrowLoopTest, StartsEndedWithNothingHeldAndThePreviewHidden) {
  EXPECT_TRUE(controller->IsEnded());
  EXPECT_EQ(Held(), nullptr);
  EXPECT_FALSE(line->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(marker->GetGameObject()->ActiveSelf());
}

TEST_F(ThrowLoopTest, ABeginHoldsAnObjectAtTheHoldPointAndWaitsForTheUnpause) {
  BeginAndHold();
  // Kept so that the check after the key press can tell this same object from a newly spawned one.
  ThrowableObject* held = Held();
  EXPECT_FALSE(controller->IsEnded());
  EXPECT_TRUE(controller->IsPaused());
  EXPECT_TRUE(held->IsInUse());
  EXPECT_FALSE(held->IsLive());
  EXPECT_TRUE(held->Body()->IsKinematic());
  EXPECT_NEAR((held->GetTransform()->Position() - hold->Position()).Magnitude(), 0.0f, 1e-4f);
  EXPECT_TRUE(line->GetGameObject()->ActiveSelf());
  m_world.Step(30);
  EXPECT_EQ(FlowIndex(), 2);  // still spawning: paused
  PressThrow();
  EXPECT_EQ(Held(), held);  // the throw button is ignored while paused
  controller->SetPaused(false);
  m_world.Step(2);
  EXPECT_EQ(FlowIndex(), 3);
}

TEST_F(ThrowLoopTest, TheFirstSpawnAsksForAnyKindAndEachLaterOneForThePreviousNextKind) {
  // Before a play no kind has been announced, and -1 stands for that.
  EXPECT_EQ(controller->Spawn().NextKind(), -1);
  BeginAndHold();
  // Read before the throw, because the spawn that follows announces a new kind in its place.
  const int32_t announced = controller->Spawn().NextKind();
  EXPECT_GE(announced, 0);
  EXPECT_EQ(display->ShownObject()->Kind(), announced);  // shown on the stand
  controller->SetPaused(false);
  m_world.Step(2);
  PressThrow();
  // An assertion that ends the test on failure, since the next line reads through Held().
  ASSERT_TRUE(m_world.StepUntil([&] { return Held() != nullptr; }, 60));
  EXPECT_EQ(Held()->Kind(), announced);
}

TEST_F(ThrowLoopTest, AThrowIsAnImpulseOfTheForceAlongTheLaunchPivotAndTheNextObjectFollowsHalfASecondLater) {
  BeginAndHold();
  controller->SetPaused(false);
  controller->Aim().m_pitch = 0.5f;
  m_world.Step(2);
  ThrowableObject* thrown = Held();
  // The direction is taken before the throw, after two steps with the new pitch, so it is the one
  // the impulse should follow.
  const Vector3 forward = launch->Forward();
  PressThrow();
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(throwSignals, 1);
  EXPECT_TRUE(thrown->IsLive());
  EXPECT_FALSE(thrown->Body()->IsKinematic());
  EXPECT_TRUE(thrown->IsAwaitingFirstContact());
  EXPECT_FALSE(line->GetGameObject()->ActiveSelf());
  // The impulse acts at the next physics step; gravity adds to the vertical part.
  m_world.Step(2);
  const Vector3 v = thrown->Body()->Velocity();
  // An impulse changes velocity by impulse / mass: 2.5 on a mass of 0.5 would give 5 units a
  // second along forward.
  const Vector3 expected = forward * (2.5f / thrown->Body()->Mass());
  EXPECT_NEAR(v.x, expected.x, 0.02f);
  EXPECT_NEAR(v.z, expected.z, 0.02f);
  EXPECT_NEAR(v.y, expected.y, 0.4f);
  // Together with the two steps above this stays short of the 0.5 s wait; the ten steps allowed
  // next must carry it over.
  m_world.StepSeconds(0.45f);
  EXPECT_EQ(Held(), nullptr);
  ASSERT_TRUE(m_world.StepUntil([&] { return Held() != nullptr; }, 10));
  EXPECT_EQ(throwSignals, 1);
  EXPECT_TRUE(line->GetGameObject()->ActiveSelf());
}

TEST_F(ThrowLoopTest, APauseDuringTheAfterThrowWaitHoldsTheNextSpawnBack) {
  BeginAndHold();
  controller->SetPaused(false);
  m_world.Step(2);
  PressThrow();
  // The wait keeps its progress over the pause: 0.25 s before it and 0.2 s after it make 0.45 s,
  // still under 0.5 s, while the 2 s in between do not count.
  m_world.StepSeconds(0.25f);
  controller->SetPaused(true);
  m_world.StepSeconds(2.0f);
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(FlowIndex(), 4);
  controller->SetPaused(false);
  m_world.StepSeconds(0.2f);
  EXPECT_EQ(Held(), nullptr);
  ASSERT_TRUE(m_world.StepUntil([&] { return Held() != nullptr; }, 10));
}

TEST_F(ThrowLoopTest, AnEndReturnsTheHeldObjectAndASecondEndChangesNothing) {
  BeginAndHold();
  ThrowableObject* held = Held();
  // The end is a task that needs steps to finish, so it is kept and polled, with a limit that
  // makes a stuck end fail rather than hang.
  engine::Task<> end = controller->EndThrowLoopAsync();
  ASSERT_TRUE(m_world.StepUntil([&] { return end.IsCompleted(); }, 10));
  EXPECT_TRUE(controller->IsEnded());
  EXPECT_FALSE(held->IsInUse());
  EXPECT_EQ(Held(), nullptr);
  EXPECT_FALSE(line->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(m_world.HasLog(engine::LogType::Log, "ThrowLoop end, holding: True"));

  // With nothing left to return, the second end must still complete, and its log line tells it
  // from the first.
  engine::Task<> again = controller->EndThrowLoopAsync();
  ASSERT_TRUE(m_world.StepUntil([&] { return again.IsCompleted(); }, 10));
  again.GetResult();
  EXPECT_TRUE(controller->IsEnded());
  EXPECT_TRUE(m_world.HasLog(engine::LogType::Log, "ThrowLoop end, holding: False"));
}

TEST_F(ThrowLoopTest, ASpawnCompletingAfterTheEndGoesBackToItsPoolAndIsNotHeld) {
  // Without a spawner the spawn state waits for one; the play ends meanwhile.
  massSource->GetTransform()->SetParent(nullptr, true);
  // The mass source came from this spawner and is detached first, so that it does not go with it.
  engine::Object::Destroy(spawner->GetGameObject());
  m_world.Step();
  controller->BeginThrowLoopAsync().Forget();
  // BeginAndHold would fail here, as nothing can be held without a spawner.
  m_world.Step(5);
  engine::Task<> end = controller->EndThrowLoopAsync();
  ASSERT_TRUE(m_world.StepUntil([&] { return end.IsCompleted(); }, 10));
  ThrowableObject* late = nullptr;
  // Subscribed before the new spawner exists, so its first answer is not missed. The callback
  // writes to the local `late`, so the listener is disposed while that is still in scope.
  MessageListener lateListener = MessageChannel<ThrowableSpawnedMessage>::Subscribe<ThrowableObject*>(
      &late, [](ThrowableSpawnedMessage* m, ThrowableObject** out) {
        if (!*out) *out = m->Object();  // the spawn state's request is answered first
      });
  spawner = MakeSpawner();
  m_world.Step(5);
  lateListener.Dispose();
  // Shows that a spawn did take place; without it the checks below would prove nothing.
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(late->IsInUse());
  EXPECT_TRUE(controller->IsEnded());
  EXPECT_EQ(Held(), nullptr);
}

TEST_F(ThrowLoopTest, EachThrowRaisesOneSignal) {
  BeginAndHold();
  controller->SetPaused(false);
  for (int i = 0; i < 3; ++i) {
    // Holding alone is not enough: the first object is already held at index 2, where a press is
    // ignored.
    ASSERT_TRUE(m_world.StepUntil([&] { return Held() != nullptr && FlowIndex() == 3; }, 60));
    PressThrow();
  }
  // Gives a surplus signal time to show up before the count.
  m_world.Step(5);
  EXPECT_EQ(throwSignals, 3);
}

}  // namespace
}  // namespace game::testing
