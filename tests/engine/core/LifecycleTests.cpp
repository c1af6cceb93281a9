// The lifecycle order of components over activation, enabling, adding while inactive and
// destruction, and the deferred-destruction rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

using engine::GameObject;
using engine::Object;
using engine::testing::TestWorld;

namespace {

// One list for all components, so that the order between objects can be checked too.
std::vector<std::string> g_events;

class Recorder : public engine::MonoBehaviour {
 public:
  // Awake and OnEnable run inside AddComponent on an active object, so a tag assigned to its
  // result shows up only in later events.
  std::string tag = "R";
  void Awake() override { g_events.push_back(tag + ".Awake"); }
  void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
  void Start() override { g_events.push_back(tag + ".Start"); }
  void Update() override { g_events.push_back(tag + ".Update"); }
  void LateUpdate() override { g_events.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  // Returns the events so far and leaves the list empty, so each expectation sees only what
  // happened since the previous Take.
  std::vector<std::string> Take() { return std::exchange(g_events, {}); }
  TestWorld world;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, AddToActiveObjectRunsAwakeEnableNowAndStartBeforeFirstUpdate) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Events{"R.Awake", "R.OnEnable"}));
  world.Step();
  // Start waits for the next frame and then runs in the same frame as the first Update.
  EXPECT_EQ(Take(), (Events{"R.Start", "R.Update", "R.LateUpdate"}));
  world.Step();
  EXPECT_EQ(Take(), (Events{"R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, AddingWhileInactiveDefersAwakeUntilActivation) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  world.Step();
  // Not even Awake runs while the object is inactive, however many frames pass.
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (Events{"R.Awake", "R.OnEnable"}));
  world.Step();
  EXPECT_EQ(Take(), (Events{"R.Start", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveParentKeepsChildAsleep) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->GetTransform()->SetParent(parent->GetTransform());
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  // The child's own flag stays true; only the combined state is false because of the parent.
  // Activating the parent is therefore enough to wake the child.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Events{"R.Awake", "R.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  go->SetActive(true);
  // Awake depends on the object being active, not on the component being enabled. OnEnable and
  // Start need both.
  EXPECT_EQ(Take(), (Events{"R.Awake"}));
  world.Step(2);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  EXPECT_EQ(Take(), (Events{"R.OnEnable"}));
  world.Step();
  EXPECT_EQ(Take(), (Events{"R.Start", "R.Update", "R.LateUpdate"}));
  r->SetEnabled(false);
  r->SetEnabled(true);
  world.Step();
  // Switching off and on again repeats OnDisable and OnEnable but not Start, which runs once in a
  // component's life.
  EXPECT_EQ(Take(), (Events{"R.OnDisable", "R.OnEnable", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationRunsOnDisableAndStopsUpdates) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  world.Step();
  Take();
  go->SetActive(false);
  world.Step();
  // The step adds nothing after OnDisable, so an inactive object gets no Update.
  EXPECT_EQ(Take(), (Events{"R.OnDisable"}));
  go->SetActive(true);
  world.Step();
  // Neither Awake nor Start is repeated on reactivation.
  EXPECT_EQ(Take(), (Events{"R.OnEnable", "R.Update", "R.LateUpdate"}));
}

// Destroys another object in its Update: the victim still updates this frame when it comes later,
// and is torn down at the end of the frame.
class Destroyer : public engine::MonoBehaviour {
 public:
  // Empty during the first frame and pointing to a destroyed object in the last one, so Destroy
  // has to accept both.
  engine::Ref<GameObject> victim;
  void Update() override {
    g_events.push_back("D.Update");
    Object::Destroy(victim);
  }
};

TEST_F(LifecycleTest, DestroyMidFrameTakesEffectAtEndOfFrame) {
  // The Destroyer's object is created first so that its Update comes before the victim's; the
  // expected order relies on it.
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* destroyer = a->AddComponent<Destroyer>();
  b->AddComponent<Recorder>();
  engine::Ref<GameObject> bRef(b);
  world.Step();  // both start
  Take();
  destroyer->victim = bRef;
  world.Step();
  EXPECT_EQ(Take(), (Events{"D.Update", "R.Update", "R.LateUpdate", "R.OnDisable", "R.OnDestroy"}));
  // The Ref compares equal to null once its target is destroyed, although the C++ object still
  // exists and Raw() can reach it.
  EXPECT_TRUE(bRef == nullptr);
  EXPECT_FALSE(bRef);
  EXPECT_TRUE(bRef.Raw()->IsDestroyed());
  world.Step();
  // The second Destroy on the same victim brings no further OnDisable or OnDestroy.
  EXPECT_EQ(Take(), (Events{"D.Update"}));
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndComponents) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->GetTransform()->SetParent(parent->GetTransform());
  parent->AddComponent<Recorder>()->tag = "P";
  child->AddComponent<Recorder>()->tag = "C";
  engine::Ref<GameObject> childRef(child);
  engine::Ref<Recorder> childComp(child->GetComponent<Recorder>());
  Take();
  Object::Destroy(parent);
  EXPECT_TRUE(childRef);  // deferred
  world.Step();
  const Events events = Take();
  // The frame logs Start and update events before the teardown; only the last four events matter
  // here. OnDisable goes through the whole hierarchy, parent first, before the first OnDestroy.
  const Events tail(events.end() - 4, events.end());
  EXPECT_EQ(tail, (Events{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childComp);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->RootCount(), 0);
}

TEST_F(LifecycleTest, DestroyImmediateIsNowAndDestroyingAComponentKeepsTheObject) {
  GameObject* go = GameObject::Create("a");
  engine::Ref<Recorder> r(go->AddComponent<Recorder>());
  Take();
  Object::DestroyImmediate(r);
  EXPECT_EQ(Take(), (Events{"R.OnDisable", "R.OnDestroy"}));
  EXPECT_FALSE(r);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_FALSE(go->IsDestroyed());
  // The transform can't be destroyed on its own.
  Object::DestroyImmediate(go->GetTransform());
  // The request is refused with a logged error, not with an exception, and the object keeps its
  // transform.
  EXPECT_NE(go->GetTransform(), nullptr);
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "Can't destroy Transform"));
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwokenComponents) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  Object::DestroyImmediate(go);
  // OnDestroy is the counterpart of Awake. This component never woke, so it is destroyed without
  // any callback.
  EXPECT_TRUE(Take().empty());
}

class Thrower : public engine::MonoBehaviour {
 public:
  // A standard exception, so the frame loop has to catch more than the engine's own exception
  // types.
  void Update() override { throw std::runtime_error("boom in update"); }
};

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
  GameObject::Create("t")->AddComponent<Thrower>();
  // Created after the Thrower so that its Update comes after the throw; its full set of events
  // shows that the exception stayed within one component.
  GameObject::Create("r")->AddComponent<Recorder>();
  Take();
  world.Step();
  EXPECT_EQ(Take(), (Events{"R.Start", "R.Update", "R.LateUpdate"}));
  EXPECT_TRUE(world.HasLog(engine::LogType::Exception, "boom in update"));
}

class Adder : public engine::MonoBehaviour {
 public:
  void Update() override {
    // The flag allows one addition only; otherwise the second frame would add another Recorder and
    // log its Awake as well.
    if (!added) GetGameObject()->AddComponent<Recorder>();
    added = true;
  }
  bool added = false;
};

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject::Create("a")->AddComponent<Adder>();
  world.Step();
  // Awake and OnEnable run at once, inside the Update that adds the component. Start, Update and
  // even LateUpdate of that frame are left out.
  EXPECT_EQ(Take(), (Events{"R.Awake", "R.OnEnable"}));
  world.Step();
  EXPECT_EQ(Take(), (Events{"R.Start", "R.Update", "R.LateUpdate"}));
}

// A cycle through reflected Ref fields is freed when the objects are destroyed (LeakSanitizer
// reports the objects otherwise).
class Linked : public engine::MonoBehaviour {
 public:
  engine::Ref<Linked> other;
  engine::Ref<GameObject> selfObject;
  // Naming the Refs here is what lets destruction find and clear them; the base class call comes
  // first so that its own fields are included.
  void Reflect(engine::Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("other", other);
    r.Field("selfObject", selfObject);
  }
};

TEST_F(LifecycleTest, DestructionClearsReflectedRefsSoCyclesFree) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* la = a->AddComponent<Linked>();
  auto* lb = b->AddComponent<Linked>();
  // Two cycles: the components hold each other, and the first one also holds the object it sits
  // on.
  la->other = lb;
  lb->other = la;
  la->selfObject = a;
  engine::Ref<Linked> watch(la);
  Object::DestroyImmediate(a);
  Object::DestroyImmediate(b);
  world.Step();  // the engine drops its own bookkeeping references at the next frame
  // Raw() reaches the destroyed component, since the arrow on the Ref would throw.
  EXPECT_EQ(watch.Raw()->other.Raw(), nullptr);
  EXPECT_EQ(watch.Raw()->selfObject.Raw(), nullptr);
  EXPECT_EQ(watch.Raw()->RefCount(), 1);  // only `watch` is left
}

TEST_F(LifecycleTest, DestroyTokenCancelsOnDestruction) {
  GameObject* go = GameObject::Create("a");
  auto token = go->GetCancellationTokenOnDestroy();
  int calls = 0;
  token.Register([&] { ++calls; });
  Object::Destroy(go);
  // Destroy only marks the object; the token is cancelled when the object is really torn down at
  // the end of the frame, and its callback runs once.
  EXPECT_FALSE(token.IsCancellationRequested());
  world.Step();
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, RefToDestroyedObjectThrowsOnAccess) {
  engine::Ref<GameObject> go(GameObject::Create("a"));
  Object::DestroyImmediate(go);
  // The pointer inside the Ref is still set here, unlike in the empty Ref below, yet both must
  // fail with the same exception.
  EXPECT_THROW(go->Name(), engine::NullReferenceException);
  engine::Ref<GameObject> none;
  EXPECT_THROW(none->Name(), engine::NullReferenceException);
}

}  // namespace

namespace {

TEST(RefTest, NullAccessNamesTheTypeReadably) {
  engine::Ref<engine::GameObject> none;
  try {
    none->Name();
    // FAIL returns from the test instead of throwing, so the catch below doesn't see it.
    FAIL() << "no exception";
  } catch (const engine::NullReferenceException& e) {
    // A raw typeid name such as N6engine10GameObjectE would not contain this text, so the name has
    // to be demangled.
    EXPECT_NE(std::string(e.what()).find("engine::GameObject"), std::string::npos) << e.what();
  }
}

}  // namespace
