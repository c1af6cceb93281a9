// Animator: controllers from JSON, parameters and transitions, state information, clip curves on
// every kind of property, events, layers and cross-fades, state behaviours, rebinding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/JsonFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/NamedMethods.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// A component with reflected fields to animate and methods for events.
class Dial : public MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "Dial"; }
  // Curves in the JSON address these fields by the strings given here, with a channel suffix for
  // the colour as in m_tint.r, so a string changed here must change there too.
  void Reflect(Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("m_value", m_value);
    r.Field("m_tint", m_tint);
  }
  // Hit takes the event's string argument and Step its int. Both write to one list with a prefix,
  // so a test can check which method ran, with what and in which order.
  void Hit(const std::string& s) { events.push_back("Hit:" + s); }
  void Step(int i) { events.push_back("Step:" + std::to_string(i)); }
  float m_value = 0;
  // White, so a channel that no curve drives reads 1.
  Color m_tint = Color::White();
  std::vector<std::string> events;
};

// Counts its callbacks in a shared log.
class Recorder : public StateMachineBehaviour {
 public:
  std::string_view TypeName() const override { return "Recorder"; }
  // Filled from the behaviour's "fields" object in the JSON, which lets one type log for both Idle
  // and Shown.
  void Reflect(Reflector& r) override { r.Field("m_tag", m_tag); }
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { Log().push_back("enter " + m_tag); }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { Log().push_back("exit " + m_tag); }
  // One log for all recorders and for the whole test process; a test that reads it must clear it
  // before building its rig.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  std::string m_tag;
};

// Must run before a controller is parsed or bound, since the JSON names these types and methods by
// string. It runs again for each rig, so registering the same name twice has to be accepted.
void RegisterTestTypes() {
  TypeRegistry::Register<Dial>("Dial");
  TypeRegistry::Register<Recorder>("Recorder");
  NamedMethods::Register<Dial>("Hit", &Dial::Hit);
  NamedMethods::Register<Dial>("Step", &Dial::Step);
}

// Idle (loops, 1 s) --Show--> Shown (0.5 s, moves x to 2) --exit time 1--> Idle.
constexpr const char* ShowHide = R"({
  "parameters": [ { "name": "Show", "type": "Trigger" }, { "name": "Level", "type": "Int" },
                  { "name": "Open", "type": "Bool" }, { "name": "Speed", "type": "Float", "default": 1 } ],
  "layers": [ { "name": "Base Layer",
    "states": [
      { "name": "Idle", "clip": { "loop": true, "length": 1,
          "curves": [ { "type": "Dial", "property": "m_value", "keys": [[0, 0], [1, 1]] } ],
          "events": [ { "time": 0.5, "function": "Step", "int": 3 } ] },
        "behaviours": [ { "type": "Recorder", "fields": { "m_tag": "idle" } } ] },
      { "name": "Shown", "clip": { "length": 0.5,
          "curves": [ { "type": "Transform", "property": "m_LocalPosition.x", "keys": [[0, 0], [0.5, 2]] },
                      { "path": "Lamp", "type": "MeshRenderer", "property": "material._Color.g", "keys": [[0, 1], [0.5, 0]] },
                      { "path": "Lamp", "type": "GameObject", "property": "m_IsActive", "keys": [[0, 1], [0.5, 1]] },
                      { "type": "Dial", "property": "m_tint.r", "keys": [[0, 0.25], [0.5, 0.25]] } ],
          "events": [ { "time": 0.25, "function": "Hit", "string": "mid" } ] },
        "behaviours": [ { "type": "Recorder", "fields": { "m_tag": "shown" } } ] },
      { "name": "Deep" } ],
    "transitions": [
      { "to": "Shown", "conditions": [ { "parameter": "Show", "mode": "If" } ] },
      { "from": "Shown", "to": "Idle", "hasExitTime": true, "exitTime": 1 },
      { "from": "Idle", "to": "Deep", "conditions": [ { "parameter": "Level", "mode": "Greater", "threshold": 2 },
                                                       { "parameter": "Open", "mode": "If" } ] } ] } ] })";

// Plain pointers to objects of the test's world, not owners; a rig is of no use after that world
// ends.
struct Rig {
  GameObject* go;
  Animator* animator;
  Dial* dial;
  GameObject* lamp;
};

// Builds the hierarchy the ShowHide curves expect: a Dial on the root and a child named Lamp with
// a renderer. The controller is set last because curve paths are looked up at that moment; a child
// added later would stay unbound until a Rebind.
Rig MakeRig(const char* json) {
  RegisterTestTypes();
  Rig rig;
  rig.go = GameObject::Create("rig");
  rig.dial = rig.go->AddComponent<Dial>();
  rig.lamp = GameObject::Create("Lamp");
  rig.lamp->GetTransform()->SetParent(rig.go->GetTransform());
  rig.lamp->AddComponent<MeshRenderer>();
  // Starts inactive so that the m_IsActive curve has something to change; the binding must find
  // the child all the same.
  rig.lamp->SetActive(false);
  rig.animator = rig.go->AddComponent<Animator>();
  rig.animator->SetRuntimeAnimatorController(AnimatorController::FromJson(json).Get());
  return rig;
}

// State information changes only when the animators run in a world step, so a trigger and a query
// in the same frame still see the old state.
TEST(AnimatorTest, ATriggerSetInOneFrameShowsInTheStateInformationOnTheNext) {
  testing::TestWorld world(0.1f);
  Rig rig = MakeRig(ShowHide);
  Animator& a = *rig.animator;
  EXPECT_EQ(a.GetLayerName(0), "Base Layer");
  // The controller has one layer, so index 1 is the first one out of range.
  EXPECT_THROW(a.GetLayerName(1), ArgumentOutOfRangeException);
  world.Step(1);
  AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  // A state answers to its short name and to the name with its layer in front; the two hashes
  // below follow the same two forms.
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Shown"));
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));

  a.SetTrigger(Animator::StringToHash("Show"));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // not before the animators ran
  // The step that takes the transition enters Shown at time 0 and does not advance it, hence the
  // normalised time of 0.
  world.Step(1);
  info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Shown"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0);
  // 0.4 s into the 0.5 s clip: x is 2 x 0.4 / 0.5 = 1.6 and the normalised time 0.4 / 0.5 = 0.8.
  world.Step(4);
  EXPECT_NEAR(rig.go->GetTransform()->LocalPosition().x, 1.6f, 1e-4f);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 1e-4f);
  // At 0.5 s Shown reaches its exit time and the frame's pose is Idle's, where the unanimated
  // position takes its value at binding (0).
  world.Step(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_NEAR(rig.go->GetTransform()->LocalPosition().x, 0.0f, 1e-4f);
}

TEST(AnimatorTest, NormalisedTimePassesWholeNumbersOnALoopAndDrivesReflectedFields) {
  testing::TestWorld world(0.1f);
  Rig rig = MakeRig(ShowHide);
  world.Step(15);  // 1.5 s of Idle (every frame advances, the first too)
  const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
  // The whole part counts finished passes and the fraction is the place in the current one: one
  // pass and a half.
  EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-4f);
  EXPECT_TRUE(info.loop);
  // The curve is read at the fraction, 0.5, and not at 1.5, which would hold the last key's 1.
  EXPECT_NEAR(rig.dial->m_value, 0.5f, 1e-4f);
  // The event at 0.5 s fired on both passes with its int argument.
  EXPECT_EQ(rig.dial->events, (std::vector<std::string>{"Step:3", "Step:3"}));
}

TEST(AnimatorTest, CurvesDriveTransformsMaterialsActiveFlagsAndColourChannels) {
  testing::TestWorld world(0.1f);
  Rig rig = MakeRig(ShowHide);
  world.Step(1);
  rig.animator->SetTrigger("Show");
  world.Step(3);  // entered Shown, then 0.2 s into it
  // The lamp was built inactive, so only the curve can have switched it on.
  EXPECT_TRUE(rig.lamp->ActiveSelf());
  // 2 x 0.2 / 0.5 = 0.8; the lamp's green below falls from 1 by 0.2 / 0.5, to 0.6.
  EXPECT_NEAR(rig.go->GetTransform()->LocalPosition().x, 0.8f, 1e-4f);
  EXPECT_NEAR(rig.lamp->GetComponent<MeshRenderer>()->GetMaterial()->Color().g, 0.6f, 1e-4f);
  EXPECT_NEAR(rig.dial->m_tint.r, 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(rig.dial->m_tint.g, 1.0f);  // the other channels are left alone
  // Moves from 0.2 to 0.3 s, across the event at 0.25 s. Idle was left after 0.1 s, before its own
  // event at 0.5 s, so Hit stands alone.
  world.Step(1);
  EXPECT_EQ(rig.dial->events, (std::vector<std::string>{"Hit:mid"}));
}

TEST(AnimatorTest, ConditionsOnIntsAndBoolsAllHoldBeforeATransitionAndUnknownNamesWarn) {
  testing::TestWorld world(0.1f);
  Rig rig = MakeRig(ShowHide);
  Animator& a = *rig.animator;
  // 3 is greater than the threshold 2, but Open is still false, so one of the two conditions holds
  // and Idle must stay.
  a.SetInteger("Level", 3);
  world.Step(2);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  a.SetBool("Open", true);
  world.Step(2);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Deep"));
  EXPECT_EQ(a.GetInteger("Level"), 3);
  // Never set here, so this is the default from the JSON.
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.0f);

  a.SetTrigger("Nope");
  a.SetFloat("Level", 1);  // wrong type
  // One warning for the unknown name and one for the float set on an Int; neither call throws. The
  // count covers the whole test, so the rig must also bind without a warning.
  EXPECT_EQ(world.CountLogs(LogType::Warning), 2);
}

TEST(AnimatorTest, DisablingResetsStateAndParametersUnlessTheAnimatorKeepsThem) {
  testing::TestWorld world(0.1f);
  // Both passes share the world but build their own rig, so nothing carries over from the first
  // animator to the second.
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    Rig rig = MakeRig(ShowHide);
    Animator& a = *rig.animator;
    a.SetKeepAnimatorStateOnDisable(keep);
    a.SetInteger("Level", 3);
    a.SetBool("Open", true);
    world.Step(2);
    ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Deep"));
    // No step lies between off and on: the switch itself does the reset, not time spent disabled.
    a.SetEnabled(false);
    a.SetEnabled(true);
    // Without keeping, Level and Open are back at their defaults, so this step cannot lead from
    // Idle to Deep again.
    world.Step(1);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).IsName("Deep"), keep);
    EXPECT_EQ(a.GetBool("Open"), keep);
    a.Rebind();
    EXPECT_FALSE(a.GetBool("Open")) << "a rebind always starts afresh";
  }
}

TEST(AnimatorTest, StateBehavioursSeeEnterAndExitAndATriggerCanBeReset) {
  testing::TestWorld world(0.1f);
  // Must come before MakeRig, because entering Idle is the first entry expected.
  Recorder::Log().clear();
  Rig rig = MakeRig(ShowHide);
  world.Step(1);
  rig.animator->SetTrigger("Show");
  // Takes the trigger back before the animators have run, so the two steps that follow must not
  // leave Idle.
  rig.animator->ResetTrigger("Show");
  world.Step(2);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  rig.animator->SetTrigger("Show");
  // The first step enters Shown, five more reach its exit time at 0.5 s and return to Idle, and
  // the last two stay there. A second "enter shown" would mean that the transition had not used up
  // the trigger.
  world.Step(8);
  EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"enter idle", "exit idle", "enter shown", "exit shown",
                                                       "enter idle"}));
}

TEST(AnimatorTest, ACrossFadeBlendsTheTwoStatesAndAHigherLayerOverridesByWeight) {
  testing::TestWorld world(0.1f);
  RegisterTestTypes();
  // Each clip holds a single constant value, so the values read below show the blend weights alone
  // and not the time within a clip.
  constexpr const char* json = R"({
    "parameters": [ { "name": "Go", "type": "Trigger" } ],
    "layers": [
      { "name": "Base Layer", "states": [
          { "name": "A", "clip": { "curves": [ { "type": "Dial", "property": "m_value", "keys": [[0, 0], [1, 0]] } ] } },
          { "name": "B", "clip": { "curves": [ { "type": "Dial", "property": "m_value", "keys": [[0, 10], [1, 10]] } ] } } ],
        "transitions": [ { "from": "A", "to": "B", "duration": 0.4, "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] },
      { "name": "Over", "weight": 0.5, "states": [
          { "name": "C", "clip": { "curves": [ { "type": "Dial", "property": "m_tint.b", "keys": [[0, 0], [1, 0]] } ] } } ] } ] })";
  GameObject* go = GameObject::Create("x");
  Dial* dial = go->AddComponent<Dial>();
  Animator* a = go->AddComponent<Animator>();
  a->SetRuntimeAnimatorController(AnimatorController::FromJson(json).Get());
  world.Step(1);
  EXPECT_NEAR(dial->m_tint.b, 0.5f, 1e-6f);  // half of layer 1's 0 over the bound value 1
  a->SetTrigger("Go");
  world.Step(1);  // the fade starts
  EXPECT_TRUE(a->IsInTransition(0));
  world.Step(2);  // 0.2 s of 0.4
  // Half the fade has passed, so the value is halfway from A's 0 to B's 10.
  EXPECT_NEAR(dial->m_value, 5.0f, 1e-4f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));  // the state being left, until the fade ends
  // Completes the 0.4 s; B is the current state only from here on.
  world.Step(2);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_NEAR(dial->m_value, 10.0f, 1e-4f);
}

TEST(AnimatorTest, RebindFindsObjectsAddedLaterAndMissingBindingsWarn) {
  testing::TestWorld world(0.1f);
  RegisterTestTypes();
  constexpr const char* json = R"({ "layers": [ { "name": "L", "states": [ { "name": "S", "clip": {
      "curves": [ { "path": "Late", "type": "Transform", "property": "m_LocalScale.y", "keys": [[0, 3], [1, 3]] } ] } } ] } ] })";
  GameObject* go = GameObject::Create("x");
  Animator* a = go->AddComponent<Animator>();
  a->SetRuntimeAnimatorController(AnimatorController::FromJson(json).Get());
  // The warning comes as the controller is set, before any step, because the path "Late" finds no
  // child yet.
  EXPECT_EQ(world.CountLogs(LogType::Warning), 1);
  GameObject* late = GameObject::Create("Late");
  late->GetTransform()->SetParent(go->GetTransform());
  world.Step(1);
  // The child now exists under the right name, yet its scale is still 1: paths are not looked up
  // again on each frame.
  EXPECT_FLOAT_EQ(late->GetTransform()->LocalScale().y, 1.0f);
  // Looks the paths up afresh, after which the next step writes the curve's 3.
  a->Rebind();
  world.Step(1);
  EXPECT_FLOAT_EQ(late->GetTransform()->LocalScale().y, 3.0f);
}

TEST(AnimatorTest, AnimatedRotationsAreWrittenAsUnitQuaternions) {
  testing::TestWorld world(0.1f);
  // Only y and w are driven, both to 1, while x and z keep their bound 0. That quaternion has
  // length 1.414, so after normalising each of the two is 1 / 1.414 = 0.7071.
  constexpr const char* json = R"({ "layers": [ { "name": "L", "states": [ { "name": "S", "clip": {
      "curves": [ { "type": "Transform", "property": "m_LocalRotation.y", "keys": [[0, 1], [1, 1]] },
                  { "type": "Transform", "property": "m_LocalRotation.w", "keys": [[0, 1], [1, 1]] } ] } } ] } ] })";
  GameObject* go = GameObject::Create("x");
  go->AddComponent<Animator>()->SetRuntimeAnimatorController(AnimatorController::FromJson(json).Get());
  world.Step(1);
  const Quaternion q = go->GetTransform()->LocalRotation();
  EXPECT_NEAR(q.y, 0.70710678f, 1e-5f);
  EXPECT_NEAR(q.w, 0.70710678f, 1e-5f);
}

TEST(AnimatorControllerTest, BadFilesFailNamingTheMember) {
  testing::TestWorld world;
  // Dial has to be registered for the behaviour case: it is then a known type that fails for being
  // no StateMachineBehaviour, not for an unknown name.
  RegisterTestTypes();
  struct Case {
    const char* json;
    const char* pointer;
  };
  // Each file has one fault, paired with the JSON pointer, counted from 0, that the error must
  // carry: no layers, a transition to an undeclared state, an undeclared parameter, an If on an
  // Int, a component used as a behaviour, key times that run backwards (the pointer names the
  // later key), and an unknown member.
  const Case cases[] = {
      {R"({ "layers": [] })", "/layers"},
      {R"({ "layers": [ { "name": "L", "states": [ { "name": "A" } ], "transitions": [ { "to": "B", "hasExitTime": true } ] } ] })",
       "/layers/0/transitions/0/to"},
      {R"({ "layers": [ { "name": "L", "states": [ { "name": "A" } ], "transitions": [ { "to": "A", "conditions": [ { "parameter": "P", "mode": "If" } ] } ] } ] })",
       "/layers/0/transitions/0/conditions/0/parameter"},
      {R"({ "parameters": [ { "name": "P", "type": "Int" } ], "layers": [ { "name": "L", "states": [ { "name": "A" } ], "transitions": [ { "to": "A", "conditions": [ { "parameter": "P", "mode": "If" } ] } ] } ] })",
       "/layers/0/transitions/0/conditions/0/mode"},
      {R"({ "layers": [ { "name": "L", "states": [ { "name": "A", "behaviours": [ { "type": "Dial" } ] } ] } ] })",
       "/layers/0/states/0/behaviours/0/type"},
      {R"({ "layers": [ { "name": "L", "states": [ { "name": "A", "clip": { "curves": [ { "type": "T", "property": "p", "keys": [[1, 0], [0, 1]] } ] } } ] } ] })",
       "/layers/0/states/0/clip/curves/0/keys/1"},
      {R"({ "layers": [ { "name": "L", "states": [ { "name": "A", "colour": 1 } ] } ] })", "/layers/0/states/0/colour"},
  };
  for (const Case& c : cases) {
    try {
      // Expected to throw. If it returns, the next line records the failure and the loop goes on
      // to the other cases; an exception of another type ends the test as failed.
      AnimatorController::FromJson(c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const JsonFieldError& e) {
      // The whole pointer is compared, so an error that names only the enclosing state or
      // transition does not pass.
      EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
