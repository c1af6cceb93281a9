// Destruction from inside the engine's own callbacks: a behaviour that destroys itself, its object
// or its scene from a callback stays alive until the callback returns; OnDestroy that destroys
// again runs once; a destroy-token registration that throws leaves the rest of the destruction whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/testing/TestWorld.h"

using engine::GameObject;
using engine::Object;
using engine::testing::TestWorld;

namespace {

enum class Callback { FixedUpdate, Update, LateUpdate, ApplicationFocus };
enum class Action { DestroyObject, DestroySelf, LoadSingleScene };

// Runs the action once from the chosen callback, then writes its own members: freed memory there
// is what AddressSanitizer reports.
class SelfDestroyer : public engine::MonoBehaviour {
 public:
  Callback callback = Callback::Update;
  Action action = Action::DestroyObject;
  TestWorld* world = nullptr;
  std::vector<std::string> trace;
  int* returned = nullptr;

  void FixedUpdate() override { Run(Callback::FixedUpdate); }
  void Update() override { Run(Callback::Update); }
  void LateUpdate() override { Run(Callback::LateUpdate); }
  void OnApplicationFocus(bool) override { Run(Callback::ApplicationFocus); }

 private:
  void Run(Callback at) {
    if (at != callback || done) return;
    done = true;
    switch (action) {
      case Action::DestroyObject: Object::DestroyImmediate(GetGameObject()); break;
      case Action::DestroySelf: Object::DestroyImmediate(this); break;
      case Action::LoadSingleScene: world->LoadEmptyScene("next"); break;
    }
    trace.push_back("after");
    *returned += static_cast<int>(trace.size());
  }
  bool done = false;
};

TEST(DestructionInCallbackTest, BehaviourOutlivesItsOwnCallbackWhateverDestroysIt) {
  const Callback callbacks[] = {Callback::FixedUpdate, Callback::Update, Callback::LateUpdate,
                                Callback::ApplicationFocus};
  const Action actions[] = {Action::DestroyObject, Action::DestroySelf, Action::LoadSingleScene};
  for (Callback callback : callbacks) {
    for (Action action : actions) {
      SCOPED_TRACE("callback " + std::to_string(static_cast<int>(callback)) + ", action " +
                   std::to_string(static_cast<int>(action)));
      TestWorld world;
      int returned = 0;
      engine::Ref<GameObject> go(GameObject::Create("victim"));
      auto* b = go->AddComponent<SelfDestroyer>();
      b->callback = callback;
      b->action = action;
      b->world = &world;
      b->returned = &returned;
      // No Ref to the behaviour here: the engine alone must keep it alive through its callback.
      world.Step(2);  // Start, then the fixed, update and late callbacks (a fixed step is 0.02 s)
      if (callback == Callback::ApplicationFocus) world.GetEngine().SendApplicationFocus(false);
      EXPECT_EQ(returned, 1);
      EXPECT_EQ(go.Raw()->GetComponent<SelfDestroyer>(), nullptr);
      if (action != Action::DestroySelf) {
        EXPECT_FALSE(go);
      }
      EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);
      world.Step();
    }
  }
}

// OnDestroy destroying its own object or itself again, immediately or deferred.
class Redestroyer : public engine::MonoBehaviour {
 public:
  int mode = 0;
  int* calls = nullptr;
  void OnDestroy() override {
    ++*calls;
    if (*calls > 5) return;  // bound the fault, so a failing run reports instead of overflowing
    switch (mode) {
      case 0: Object::DestroyImmediate(GetGameObject()); break;
      case 1: Object::DestroyImmediate(this); break;
      case 2: Object::Destroy(GetGameObject()); break;
      case 3: Object::Destroy(this); break;
    }
  }
};

TEST(DestructionInCallbackTest, OnDestroyThatDestroysAgainRunsOnce) {
  for (int mode = 0; mode < 4; ++mode) {
    for (bool destroyObject : {true, false}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (destroyObject ? ", object destroyed" : ", component destroyed"));
      TestWorld world;
      int calls = 0;
      engine::Ref<GameObject> go(GameObject::Create("a"));
      auto* r = go->AddComponent<Redestroyer>();
      r->mode = mode;
      r->calls = &calls;
      engine::Ref<Redestroyer> watch(r);
      if (destroyObject) {
        Object::DestroyImmediate(go);
      } else {
        Object::DestroyImmediate(watch);
      }
      world.Step();
      EXPECT_EQ(calls, 1);
      EXPECT_FALSE(watch);
      EXPECT_EQ(watch.Raw()->IsDestroyed(), true);
      // The object goes too when OnDestroy asked for it.
      const bool objectGone = destroyObject || mode == 0 || mode == 2;
      EXPECT_EQ(go.Raw()->IsDestroyed(), objectGone);
      if (!objectGone) {
        EXPECT_EQ(go->GetComponent<Redestroyer>(), nullptr);
      }
    }
  }
}

struct NotAnEngineError {};

TEST(DestructionInCallbackTest, ThrowingDestroyRegistrationsAreLoggedAndTheOthersRun) {
  TestWorld world;
  engine::Ref<GameObject> go(GameObject::Create("a"));
  auto token = go->GetCancellationTokenOnDestroy();
  std::vector<std::string> ran;
  token.Register([&] { ran.push_back("first"); });
  token.Register([] { throw NotAnEngineError{}; });
  token.Register([] { throw 7; });
  token.Register([&] { ran.push_back("last"); });
  EXPECT_NO_THROW(Object::DestroyImmediate(go));
  EXPECT_TRUE(go.Raw()->IsDestroyed());
  EXPECT_EQ(ran, (std::vector<std::string>{"last", "first"}));
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 2);
}

}  // namespace
