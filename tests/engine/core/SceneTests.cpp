// Scenes: single and additive loads, unloading, don't-destroy-on-load, deterministic searches.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/TestWorld.h"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

namespace {

class Marker : public engine::MonoBehaviour {};

// Scene management without content: loads make empty scenes unless a test installs a loader.
class SceneTest : public ::testing::Test {
 protected:
  // The loader is global to SceneManager, so it is saved here and put back in TearDown. Otherwise
  // later tests in the same process would load without it.
  void SetUp() override {
    engine::TypeRegistry::EnsureRegistered();
    m_contentLoader = SceneManager::GetSceneLoader();
    SceneManager::SetSceneLoader(nullptr);
  }
  void TearDown() override { SceneManager::SetSceneLoader(m_contentLoader); }

  engine::testing::TestWorld world;
  SceneManager::SceneLoader m_contentLoader;
};

// The two Refs act as probes: a Ref to a destroyed object tests false, so no dangling pointer is
// read after the load.
TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsDontDestroyOnLoad) {
  engine::Ref<GameObject> kept(GameObject::Create("kept"));
  kept->DontDestroyOnLoad();
  engine::Ref<GameObject> lost(GameObject::Create("lost"));
  // The count of 1 afterwards covers the new scene alone; the holder of the kept object is not
  // counted.
  auto* scene = SceneManager::LoadScene("level", LoadSceneMode::Single);
  EXPECT_EQ(SceneManager::GetActiveScene(), scene);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(lost);
}

TEST_F(SceneTest, AdditiveLoadKeepsActiveSceneAndUnloadDestroysContents) {
  auto* first = SceneManager::GetActiveScene();
  auto* extra = SceneManager::LoadScene("extra", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::GetActiveScene(), first);
  ASSERT_TRUE(SceneManager::SetActiveScene(extra));
  // New objects go into the active scene, which is why extra is made active first.
  engine::Ref<GameObject> inExtra(GameObject::Create("x"));
  EXPECT_EQ(inExtra->GetScene(), extra);
  // Unloading the active scene must also hand the active role back to a scene that is still
  // loaded.
  SceneManager::UnloadScene(extra);
  EXPECT_FALSE(inExtra);
  EXPECT_EQ(SceneManager::GetActiveScene(), first);
}

// A load that throws must act as if it had never begun, even in the default mode, where success
// would replace the old scene.
TEST_F(SceneTest, LoaderFailureLeavesNoHalfBuiltSceneAndKeepsThePreviousOne) {
  engine::Ref<GameObject> existing(GameObject::Create("existing"));
  SceneManager::SetSceneLoader([](engine::Scene&, std::string_view) {
    // Made before the throw, so the failing load has something to roll back.
    GameObject::Create("half");
    throw std::runtime_error("broken scene");
  });
  EXPECT_THROW(SceneManager::LoadScene("bad"), std::runtime_error);
  SceneManager::SetSceneLoader(nullptr);
  EXPECT_TRUE(existing);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  EXPECT_EQ(SceneManager::GetSceneByName("bad"), nullptr);
}

TEST_F(SceneTest, FindObjectsOfTypeIsDepthFirstInSceneOrderAndHonoursInactive) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* a1 = GameObject::Create("a1");
  a1->GetTransform()->SetParent(a->GetTransform());
  // Markers are added in the order b, a1, a, which differs from the expected result. The search
  // therefore has to follow the hierarchy: a, its child a1, then b.
  auto* mb = b->AddComponent<Marker>();
  auto* ma1 = a1->AddComponent<Marker>();
  auto* ma = a->AddComponent<Marker>();
  EXPECT_EQ(engine::FindObjectsOfType<Marker>(), (std::vector<Marker*>{ma, ma1, mb}));
  a->SetActive(false);
  // Deactivating a also hides a1, whose own active flag was not touched, so only b's marker is
  // left.
  EXPECT_EQ(engine::FindObjectsOfType<Marker>(), (std::vector<Marker*>{mb}));
  // Passing true includes inactive objects, bringing back both markers under a.
  EXPECT_EQ(engine::FindObjectsOfType<Marker>(true).size(), 3u);
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), mb);
}

}  // namespace

namespace {

TEST(TypeRegistryTest, CoreTypesAreRegisteredByName) {
  const auto* entry = engine::TypeRegistry::Find("Transform");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(*entry->type, typeid(engine::Transform));
  EXPECT_EQ(engine::TypeRegistry::NameOf(typeid(engine::Transform)), "Transform");
  EXPECT_EQ(engine::TypeRegistry::Find("NoSuchType"), nullptr);
  // Goes beyond the lookup: the cast checks the runtime type of what the registered factory really
  // builds.
  engine::Ref<engine::Object> made(engine::TypeRegistry::Create("Transform"));
  EXPECT_NE(dynamic_cast<engine::Transform*>(made.Get()), nullptr);
}

}  // namespace

TEST_F(SceneTest, TimeSinceLevelLoadRestartsOnSingleLoadsOnly) {
  world.Step(30);
  // No load has happened in this test yet, so both clocks have run for the same 30 frames.
  EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), engine::Time::Time(), 1e-5f);
  SceneManager::LoadScene("level", LoadSceneMode::Single);
  EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), 0.0f, 1e-5f);
  world.Step(6);
  // Six frames make 0.1 s, so one step is 1/60 s.
  EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), 0.1f, 1e-4f);
  SceneManager::LoadScene("extra", LoadSceneMode::Additive);
  EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), 0.1f, 1e-4f);
  engine::Time::SetTimeScale(0.5f);
  world.Step(6);
  // The clock follows scaled time: six frames at scale 0.5 add 0.05 s to the 0.1 s already there.
  EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), 0.15f, 1e-4f);
}
