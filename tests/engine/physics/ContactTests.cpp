// Collision and trigger messages: enter, stay and exit over an approach, touch and separation; both
// sides in a fixed order; triggers with kinematic bodies; pairs that must stay silent; handlers that
// change the world in the middle of delivery.

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsTest;

// The ball starts with a gap of 0.3 m above the ground. StepUntil stops after the first step that
// logs anything, so the first check sees the messages of the touching step alone.
TEST_F(ContactTest, LandingStayingAndLiftingGiveEnterStayExitToBothSidesInOrder) {
  GameObject* ground = Ground();
  Record(ground);
  GameObject* ball = Ball("ball", Vector3(0, 0.8f, 0));
  Recorder* rec = Record(ball);
  ASSERT_TRUE(world.StepUntil([&] { return !log.empty(); }, 100));
  // The ground was made first: its side hears first, and one handler ends before the other runs.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "ground.CollisionEnter:ball");
  EXPECT_EQ(log[1], "ball.CollisionEnter:ground");
  // This assertion guards the index reads below, which would run past the end if no contact point
  // had been recorded.
  ASSERT_EQ(rec->normals.size(), 1u);
  EXPECT_NEAR(rec->normals[0].y, 1.0f, 1e-3f) << "the normal points from the other object towards this one";
  EXPECT_GT(rec->relativeVelocities[0].y, 0.5f) << "the ground moves up relative to the falling ball";
  log.clear();
  world.Step(10);
  EXPECT_EQ(Count("ball.CollisionStay:ground"), 10);
  EXPECT_EQ(Count("ground.CollisionStay:ball"), 10);
  // Ten stays for each side make 20 entries, so the total rules out a repeated enter or a stray
  // exit among them.
  EXPECT_EQ(log.size(), 20u);
  log.clear();
  // Moving the transform ends the contact without any physical separation, and the exits come with
  // the next step. From y 5 the ball falls less than 0.1 m in the steps that follow, so silence is
  // expected.
  ball->GetTransform()->SetPosition(Vector3(0, 5, 0));
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"ground.CollisionExit:ball", "ball.CollisionExit:ground"}));
  log.clear();
  world.Step(5);
  EXPECT_TRUE(log.empty());
}

// The zone has a collider but no Rigidbody and spans -1 to 1 on each axis, so the mover's
// kinematic body alone makes the pair eligible for trigger messages. The mover is placed by its
// transform, jumping from outside to the centre and out again.
TEST_F(ContactTest, TriggerReportsAKinematicBodyOnEveryStepOfTheOverlap) {
  GameObject* zone = GameObject::Create("zone");
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize(Vector3(2, 2, 2));
  box->SetTrigger(true);
  Record(zone);
  GameObject* mover = Ball("mover", Vector3(-5, 0, 0));
  mover->GetComponent<Rigidbody>()->SetKinematic(true);
  Record(mover);
  world.Step(3);
  EXPECT_TRUE(log.empty());
  mover->GetTransform()->SetPosition(Vector3(0, 0, 0));
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter:mover", "mover.TriggerEnter:zone"}));
  log.clear();
  // Neither object moves during these steps, yet a stay is due on each of them for both sides.
  world.Step(7);
  EXPECT_EQ(Count("zone.TriggerStay:mover"), 7);
  EXPECT_EQ(Count("mover.TriggerStay:zone"), 7);
  log.clear();
  mover->GetTransform()->SetPosition(Vector3(5, 0, 0));
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerExit:mover", "mover.TriggerExit:zone"}));
}

// All the shapes overlap near the origin, covering kinematic with static, kinematic with kinematic
// and static with static. None of these pairs has a dynamic body and none of the colliders is a
// trigger, so no message is due.
TEST_F(ContactTest, KinematicAndStaticPairsReportNothing) {
  Ground();
  GameObject* a = Ball("a", Vector3(0, 0, 0));  // overlaps the ground
  GameObject* b = Ball("b", Vector3(0.3f, 0, 0));
  a->GetComponent<Rigidbody>()->SetKinematic(true);
  b->GetComponent<Rigidbody>()->SetKinematic(true);
  Record(a);
  Record(b);
  GameObject* staticBall = GameObject::Create("static");
  staticBall->AddComponent<SphereCollider>();
  Record(staticBall);
  world.Step(5);
  EXPECT_TRUE(log.empty());
}

// The ignore setting is symmetric: it is set for layers 8 and 9 and read back as 9 and 8. In one
// second of free fall the ball passes well below the ground box, whose underside is at y -1.
TEST_F(ContactTest, IgnoredLayersPassThroughEachOther) {
  GameObject* ground = Ground();
  ground->SetLayer(9);
  GameObject* ball = Ball("ball", Vector3(0, 1, 0));
  ball->SetLayer(8);
  Record(ball);
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  world.Step(50);
  EXPECT_TRUE(log.empty());
  EXPECT_LT(ball->GetTransform()->Position().y, -1.0f);
  // Allowed again: a new ball lands.
  Physics::IgnoreLayerCollision(8, 9, false);
  // The first ball is already under the ground, so a fresh one is needed to show a landing. It
  // starts at x 3, clear of the first ball's path.
  GameObject* second = Ball("second", Vector3(3, 1, 0));
  second->SetLayer(8);
  world.Step(50);
  EXPECT_NEAR(second->GetTransform()->Position().y, 0.5f, 0.05f);
}

// Two balls meeting head-on; each test's handler changes the world during delivery.
class HandlerTest : public PhysicsTest {
 protected:
  // The gap between the surfaces is 1 m and closes at 10 m/s, or 0.2 m per step, so the balls meet
  // after about five steps. Gravity is off to keep them on one line. The first ball is created
  // before the second and hears first, which the expected logs depend on.
  void SetUp() override {
    first = Ball("first", Vector3(-1, 3, 0), 0.5f, false);
    second = Ball("second", Vector3(1, 3, 0), 0.5f, false);
    firstRec = Record(first);
    secondRec = Record(second);
    first->GetComponent<Rigidbody>()->SetVelocity(Vector3(5, 0, 0));
    second->GetComponent<Rigidbody>()->SetVelocity(Vector3(-5, 0, 0));
  }
  // These raw pointers are not cleared when their object is destroyed, so the tests that destroy
  // the first ball check it through a Ref.
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  Recorder* firstRec = nullptr;
  Recorder* secondRec = nullptr;
};

// The first ball's handler switches its collider off before the second ball has been told. The
// partner must still get its enter for this step, while later steps must give nothing.
TEST_F(HandlerTest, DisablingItsOwnColliderLetsThePartnerHearThisStepAndSilencesTheRest) {
  firstRec->onEnter = [&](const Collision&) { first->GetComponent<SphereCollider>()->SetEnabled(false); };
  ASSERT_TRUE(world.StepUntil([&] { return !log.empty(); }, 50));
  EXPECT_EQ(log, (std::vector<std::string>{"first.CollisionEnter:second", "second.CollisionEnter:first"}));
  log.clear();
  // Sent at each other again, the ball without a collider passes through its partner.
  first->GetComponent<Rigidbody>()->SetVelocity(Vector3(5, 0, 0));
  second->GetComponent<Rigidbody>()->SetVelocity(Vector3(-5, 0, 0));
  world.Step(20);
  EXPECT_TRUE(log.empty()) << "no stay and no exit once a collider is off";
  // With the collider off, the balls swap sides instead of bouncing, so the first ends up at the
  // larger x.
  EXPECT_GT(first->GetTransform()->Position().x, second->GetTransform()->Position().x);
}

// Immediate destruction cuts delivery short: the second ball never hears of the contact. The first
// ball's entry is still there because the Recorder logs before it calls onEnter.
TEST_F(HandlerTest, DestroyingItsObjectEndsEveryMessageToAndAboutIt) {
  Ref<GameObject> doomed(first);
  firstRec->onEnter = [&](const Collision&) { Object::DestroyImmediate(doomed); };
  ASSERT_TRUE(world.StepUntil([&] { return !log.empty(); }, 50));
  EXPECT_FALSE(doomed);
  EXPECT_EQ(log, (std::vector<std::string>{"first.CollisionEnter:second"}));
  log.clear();
  world.Step(20);
  EXPECT_TRUE(log.empty());
}

// Destroys itself at once, then keeps using its own members.
class SelfDestroyer : public MonoBehaviour {
 public:
  // Must be set before the first contact, as the handler dereferences it unchecked. It points
  // outside the component, so the count can be read after the component is gone.
  int* heard = nullptr;
  // A member that owns heap memory, so writing to it after the destroy call needs the component's
  // storage to be still alive.
  std::vector<int> touched;
  void OnCollisionEnter(const Collision&) override {
    // Destruction takes effect at once for lookups, but the memory has to last until this handler
    // returns, since the next two lines still use members.
    Object::DestroyImmediate(this);
    touched.push_back(1);
    ++*heard;
  }
};

// The Recorder on the same ball writes the log entry that ends StepUntil. The count staying at 1
// over five more steps shows that the destroyed behaviour gets no further calls.
TEST_F(HandlerTest, ABehaviourThatDestroysItselfMayFinishItsHandler) {
  int heard = 0;
  first->AddComponent<SelfDestroyer>()->heard = &heard;
  ASSERT_TRUE(world.StepUntil([&] { return !log.empty(); }, 50));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(first->GetComponent<SelfDestroyer>(), nullptr);
  world.Step(5);
  EXPECT_EQ(heard, 1);
}

// Unlike immediate destruction, the object lives through the rest of the delivery, so both sides
// hear the enter. It is gone by the time the frame ends, and the partner gets no exit for it.
TEST_F(HandlerTest, DeferredDestroyTakesTheObjectOutAtTheEndOfTheFrame) {
  Ref<GameObject> doomed(first);
  firstRec->onEnter = [&](const Collision&) { Object::Destroy(doomed); };
  ASSERT_TRUE(world.StepUntil([&] { return !log.empty(); }, 50));
  EXPECT_FALSE(doomed);
  EXPECT_EQ(log, (std::vector<std::string>{"first.CollisionEnter:second", "second.CollisionEnter:first"}));
  log.clear();
  world.Step(20);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(second->ActiveInHierarchy());
}

TEST_F(HandlerTest, SwitchingKinematicAndMassInAHandlerTakesEffectAtTheNextStep) {
  firstRec->onEnter = [&](const Collision&) {
    auto* rb = first->GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    second->GetComponent<Rigidbody>()->SetMass(4.0f);
  };
  ASSERT_TRUE(world.StepUntil([&] { return !log.empty(); }, 50));
  // Taken after the contact step has finished, so the comparison covers only the steps in which
  // the first body is already kinematic. It must then hold its place exactly.
  const Vector3 held = first->GetTransform()->Position();
  world.Step(10);
  EXPECT_EQ(first->GetTransform()->Position(), held);
  EXPECT_FLOAT_EQ(second->GetComponent<Rigidbody>()->Mass(), 4.0f);
  // The log is never cleared in this test, so the count also shows that the switch to kinematic
  // does not start the contact anew.
  EXPECT_EQ(Count("first.CollisionEnter:second"), 1);
}

}  // namespace
}  // namespace physics_test
