// Methods by name and MonoBehaviour's delayed calls; a transform keeps assigned rotations unit length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/NamedMethods.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

class Receiver : public MonoBehaviour {
 public:
  std::vector<std::string> calls;
  // Records the frame number so that a test can check when the call came, not just that it came.
  void Ping() { calls.push_back("Ping@" + std::to_string(Time::FrameCount())); }
  void Say(const std::string& s) { calls.push_back("Say:" + s); }
  // Scales to a whole number, so 0.5 is logged as "5" and the expected text doesn't depend on how
  // a float is printed.
  void Amount(float f) { calls.push_back("Amount:" + std::to_string(static_cast<int>(f * 10))); }
  void Count(int i) { calls.push_back("Count:" + std::to_string(i)); }
  void Boom() { throw InvalidOperationException("boom"); }
};

class DerivedReceiver : public Receiver {};

// Several tests in one process call this, so registering the same names for Receiver again has to
// work.
void RegisterReceiver() {
  NamedMethods::Register<Receiver>("Ping", &Receiver::Ping);
  NamedMethods::Register<Receiver>("Say", &Receiver::Say);
  NamedMethods::Register<Receiver>("Amount", &Receiver::Amount);
  NamedMethods::Register<Receiver>("Count", &Receiver::Count);
  NamedMethods::Register<Receiver>("Boom", &Receiver::Boom);
}

TEST(NamedMethodsTest, CallsBySignatureOnTheTypeAndItsDerivedTypes) {
  testing::TestWorld world;
  RegisterReceiver();
  auto* r = GameObject::Create("r")->AddComponent<DerivedReceiver>();
  // One set of arguments serves the three calls: each method takes the value of its own parameter
  // type, so Say gets "hi", Amount 0.5 and Count 7.
  MethodArguments args{"hi", 0.5f, 7};
  EXPECT_TRUE(NamedMethods::Call(*r, "Say", args));
  EXPECT_TRUE(NamedMethods::Call(*r, "Amount", args));
  EXPECT_TRUE(NamedMethods::Call(*r, "Count", args));
  // An unknown name is reported by the return value, not by an exception, and adds nothing to
  // calls.
  EXPECT_FALSE(NamedMethods::Call(*r, "Missing", args));
  EXPECT_EQ(r->calls, (std::vector<std::string>{"Say:hi", "Amount:5", "Count:7"}));
  MethodSignature sig{};
  ASSERT_TRUE(NamedMethods::Find(*r, "Count", sig));
  EXPECT_EQ(sig, MethodSignature::Int);
  // Names belong to the type they were registered for. A Transform is no Receiver, so Ping isn't
  // found on it.
  EXPECT_FALSE(NamedMethods::Has(*GameObject::Create("plain")->GetTransform(), "Ping"));
}

TEST(InvokeTest, CallsInScaledTimeOnceOrRepeatedly) {
  testing::TestWorld world(0.1f);
  RegisterReceiver();
  auto* r = GameObject::Create("r")->AddComponent<Receiver>();
  world.Step(1);  // frame 1, time 0
  r->Invoke("Ping", 0.25f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  world.Step(4);  // frames 2..5 at times 0.1 .. 0.4: due at 0.25, called in frame 4 (time 0.3)
  EXPECT_EQ(r->calls, (std::vector<std::string>{"Ping@4"}));
  EXPECT_FALSE(r->IsInvoking());

  r->calls.clear();
  Time::SetTimeScale(0.5f);  // 0.05 s of game time per frame
  r->InvokeRepeating("Ping", 0, 0.1f);
  world.Step(5);  // due at t, t+0.1, t+0.2 over 0.25 s of game time
  // In unscaled time the five 0.1 s frames would make room for about five calls; three show that
  // the schedule follows the time scale.
  EXPECT_EQ(r->calls.size(), 3u);
  r->CancelInvoke("Ping");
  EXPECT_FALSE(r->IsInvoking("Ping"));
  world.Step(5);
  EXPECT_EQ(r->calls.size(), 3u);
}

TEST(InvokeTest, RunsWhileDisabledEndsWithTheBehaviourAndRejectsUnknownNames) {
  testing::TestWorld world(0.1f);
  RegisterReceiver();
  GameObject* go = GameObject::Create("r");
  auto* r = go->AddComponent<Receiver>();
  r->SetEnabled(false);
  r->Invoke("Ping", 0.1f);
  world.Step(3);
  // Three frames pass the due time, but a plain Invoke runs once and is then forgotten.
  EXPECT_EQ(r->calls.size(), 1u);

  r->InvokeRepeating("Boom", 0, 0.1f);  // a throwing method is logged and keeps its schedule
  world.Step(2);
  // One exception per frame: the second proves that the first throw didn't end the repetition.
  EXPECT_EQ(world.CountLogs(LogType::Exception), 2);
  EXPECT_TRUE(r->IsInvoking("Boom"));
  r->CancelInvoke();
  EXPECT_FALSE(r->IsInvoking());

  // An unknown name logs an error and schedules nothing, whereas the negative interval below
  // throws.
  r->Invoke("Nope", 0);
  EXPECT_EQ(world.CountLogs(LogType::Error), 1);
  EXPECT_FALSE(r->IsInvoking());
  EXPECT_THROW(r->InvokeRepeating("Ping", 0, -1), ArgumentOutOfRangeException);

  // Keeps the C++ object alive past DestroyImmediate so that its call list can still be read.
  // Raw() is needed below because access through a Ref to a destroyed object throws.
  Ref<Receiver> keep(r);
  r->calls.clear();
  r->InvokeRepeating("Ping", 0.1f, 0.1f);
  Object::DestroyImmediate(go);
  world.Step(3);
  EXPECT_TRUE(keep.Raw()->calls.empty());
  EXPECT_FALSE(keep.Raw()->IsInvoking());
}

TEST(TransformRotationTest, AssignedRotationsAreNormalised) {
  testing::TestWorld world;
  Transform* t = GameObject::Create("t")->GetTransform();
  t->SetLocalRotation(Quaternion(0, 0, 0, 2));
  EXPECT_FLOAT_EQ(t->LocalRotation().w, 1.0f);
  // The length is 5, so y = 3/5 and w = 4/5. The object has no parent, so its world and local
  // rotations agree.
  t->SetRotation(Quaternion(0, 3, 0, 4));
  EXPECT_FLOAT_EQ(t->LocalRotation().y, 0.6f);
  EXPECT_FLOAT_EQ(t->LocalRotation().w, 0.8f);
  t->SetLocalRotation(Quaternion(0, 0, 0, 0));  // no length: the identity
  EXPECT_EQ(t->LocalRotation(), Quaternion::Identity());
}

}  // namespace
}  // namespace engine
