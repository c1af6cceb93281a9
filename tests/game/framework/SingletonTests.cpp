// Singleton bases: plain singletons made once per play, scene singletons found or registered with
// duplicates destroying themselves, UI singletons skipping inactive objects, persistent singletons
// found or made and kept across scene loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/PersistentSingleton.h"
#include "game/framework/SceneSingleton.h"
#include "game/framework/Singleton.h"
#include "game/framework/UISingleton.h"

using engine::GameObject;
using engine::LogType;
using engine::testing::TestWorld;

namespace {

// Runs small subclasses of the singleton bases through creation, duplicates, destruction and scene
// loads. Manager writes its registered and released callbacks to this shared list, Console counts
// its registrations and Registry its constructions. Tests compare RawInstance, which only reads
// what is registered, with Instance, which may search, create or warn. The order of the two calls
// therefore matters: once Instance has run, RawInstance can no longer show the earlier state.
std::vector<std::string> g_events;

struct Registry : game::Singleton<Registry> {
  Registry() { ++constructed; }
  // A static count lives longer than one play, so the test that reads it sets it to zero first.
  static inline int constructed = 0;
};

class Manager : public game::SceneSingleton<Manager> {
 public:
  std::string label;

 protected:
  void OnRegistered() override { g_events.push_back("registered " + GetGameObject()->Name()); }
  void OnReleased() override { g_events.push_back("released " + GetGameObject()->Name()); }
};

class Board : public game::UISingleton<Board> {
 protected:
  void OnRegistered() override {}
};

class Console : public game::PersistentSingleton<Console> {
 public:
  int registrations = 0;

 protected:
  void OnRegistered() override { ++registrations; }
};

class SingletonTest : public ::testing::Test {
 protected:
  // The list is global and would otherwise carry entries from one test into the next.
  void SetUp() override { g_events.clear(); }
  TestWorld world;
};

TEST_F(SingletonTest, PlainSingletonIsMadeOncePerPlay) {
  Registry::constructed = 0;
  Registry* first = &Registry::Instance();
  EXPECT_EQ(first, &Registry::Instance());
  EXPECT_EQ(Registry::constructed, 1);
}

TEST_F(SingletonTest, DuplicateSceneSingletonDestroysItselfWithoutInitialising) {
  Manager* first = GameObject::Create("first")->AddComponent<Manager>();
  GameObject* second = GameObject::Create("second");
  // The Ref keeps the component reachable, so that Raw can still ask it whether it was destroyed
  // after the step.
  const engine::Ref<Manager> duplicate(second->AddComponent<Manager>());
  world.Step();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_TRUE(duplicate.Raw()->IsDestroyed());
  EXPECT_FALSE(second->IsDestroyed());  // only the component goes
  // The duplicate never registers but still gets its release callback, so OnReleased must not
  // assume that OnRegistered ran before it.
  EXPECT_EQ(g_events, (std::vector<std::string>{"registered first", "released second"}));
}

TEST_F(SingletonTest, DestroyingTheSceneSingletonMakesTheNextInstanceSearchAgain) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Manager>();
  GameObject* b = GameObject::Create("b");
  // Must come before AddComponent: on an active object Awake would run, and the component would
  // remove itself as a duplicate of the one on a.
  b->SetActive(false);
  Manager* sleeping = b->AddComponent<Manager>();  // inactive: no Awake, so not registered or destroyed
  engine::Object::DestroyImmediate(a);
  EXPECT_EQ(Manager::RawInstance(), nullptr);
  EXPECT_EQ(Manager::Instance(), sleeping);  // the search includes inactive objects
  engine::Object::DestroyImmediate(b);
  // Drops earlier messages, so the warning found below comes from this failed search.
  world.ClearLogs();
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_TRUE(world.HasLog(LogType::Warning, "Manager"));
}

TEST_F(SingletonTest, OnlyTheSceneSingletonFindsAnInactiveObject) {
  GameObject* go = GameObject::Create("inactive");
  go->SetActive(false);
  Manager* manager = go->AddComponent<Manager>();
  go->AddComponent<Board>();
  EXPECT_EQ(Manager::Instance(), manager);
  world.ClearLogs();
  EXPECT_EQ(Board::Instance(), nullptr);
  // The single warning is from Board, whose search skips the inactive object that Manager has just
  // found.
  EXPECT_EQ(world.CountLogs(LogType::Warning), 1);
}

TEST_F(SingletonTest, PersistentSingletonIsMadeWhenMissingAndSurvivesLoads) {
  Console* console = Console::Instance();
  ASSERT_NE(console, nullptr);
  // The object made for a missing singleton is named after its class.
  EXPECT_EQ(console->GetGameObject()->Name(), "Console");
  EXPECT_EQ(console->registrations, 1);
  EXPECT_EQ(console->GetGameObject()->GetScene(), engine::SceneManager::DontDestroyOnLoadScene());
  world.LoadEmptyScene("next");
  EXPECT_EQ(Console::Instance(), console);
  // Loading a scene and asking again must not register the same component twice.
  EXPECT_EQ(console->registrations, 1);
}

TEST_F(SingletonTest, PersistentSingletonRegistersTheSceneComponentAndOnlyWarnsAboutADuplicate) {
  EXPECT_EQ(Console::RawInstance(), nullptr);
  Console* placed = GameObject::Create("placed")->AddComponent<Console>();
  EXPECT_EQ(Console::RawInstance(), nullptr);  // no Awake of its own: registered on first Instance
  EXPECT_EQ(Console::Instance(), placed);
  Console* extra = GameObject::Create("extra")->AddComponent<Console>();
  // Called by hand because the class does not register itself in Awake. A duplicate gets a warning
  // but is neither registered nor destroyed.
  extra->Register();
  EXPECT_EQ(world.CountLogs(LogType::Warning), 1);
  EXPECT_FALSE(extra->IsDestroyed());
  EXPECT_EQ(extra->registrations, 0);
  engine::Object::DestroyImmediate(placed->GetGameObject());
  // Destroying the registered component clears the instance; the surviving extra does not take its
  // place by itself.
  EXPECT_EQ(Console::RawInstance(), nullptr);
}

}  // namespace
