// Scene and prefab files: a scene with a hierarchy, serialized fields and cross references loads
// and runs its lifecycle; nested prefab instances take overrides; save and load round trip; every
// kind of bad file fails with its file, position and problem and leaves nothing behind.

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"

using namespace assets_test;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

namespace {

// Loads scene and prefab JSON through SceneManager and AssetDatabase, then checks the objects,
// references, lifecycle events and errors that result. The base fixture gives each test a new
// world, a cleared event log and two content roots: the prepared fixture files, such as
// scenes/level, and a scratch folder that WriteContent fills. Spinner's callbacks append to the
// shared Events list, which is how the tests see what ran and in which order. Bad scenes form a
// parameterised suite in which each text is loaded on top of a good scene, so that damage to the
// existing state can be seen too.
class SceneFileTest : public AssetTest {
 protected:
  // Splits the path at its first slash: "Stage/Ball A" looks for a root named Stage and hands
  // "Ball A" to Transform::Find. Without a slash, substr(0, npos) yields the whole path and the
  // root itself is returned. The first root with a matching name decides the result: if it lacks
  // the child, the answer is null and later roots with the same name are not tried.
  GameObject* Find(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (auto* scene : SceneManager::ScenesInSearchOrder()) {
      for (const auto& root : scene->RootGameObjects()) {
        if (root && root->Name() == rootName) {
          if (slash == std::string::npos) return root.Raw();
          auto* t = root->GetTransform()->Find(path.substr(slash + 1));
          return t ? t->GetGameObject() : nullptr;
        }
      }
    }
    return nullptr;
  }
};

TEST_F(SceneFileTest, SceneLoadsHierarchyFieldsAndReferencesThenRunsTheLifecycle) {
  // The checks below run without a world step in between, so objects, references, Awake and
  // OnEnable must all be finished when LoadScene returns.
  engine::Scene* scene = SceneManager::LoadScene("scenes/level");
  ASSERT_EQ(SceneManager::GetActiveScene(), scene);
  ASSERT_EQ(scene->RootCount(), 2);  // Stage, Sleeper

  GameObject* stage = Find("Stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->Tag(), "Respawn");
  EXPECT_EQ(stage->GetTransform()->LocalPosition(), engine::Vector3(1, 2, 3));
  ASSERT_EQ(stage->GetTransform()->ChildCount(), 2);
  EXPECT_EQ(stage->GetTransform()->GetChild(0)->Name(), "Target");
  EXPECT_EQ(stage->GetTransform()->GetChild(1)->Name(), "Ball A");

  auto* s = stage->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->m_speed, 2.5f);
  EXPECT_EQ(s->m_count, 7);
  EXPECT_EQ(s->m_label, "stage");
  EXPECT_EQ(s->m_mode, Mode::Spin);
  EXPECT_EQ(s->m_axis, engine::Vector3(0, 0, 1));
  GameObject* target = Find("Stage/Target");
  EXPECT_EQ(s->m_target.Get(), target->GetTransform());  // a game object id for a Transform field
  EXPECT_EQ(s->m_partner.Get(), target->GetComponent<Spinner>());
  EXPECT_EQ(target->GetComponent<Spinner>()->m_partner.Get(), s);  // a cycle of references
  // This refers to the prefab object itself and not to an instance of it. It is detached from any
  // scene, and accordingly no "Awake Ball" appears in the events below.
  ASSERT_TRUE(s->m_prefab);
  EXPECT_TRUE(s->m_prefab->IsDetached());
  EXPECT_EQ(s->m_prefab->Name(), "Ball");
  ASSERT_NE(s->m_notes.Asset(), nullptr);
  EXPECT_EQ(s->m_notes.Key(), "text/notes");
  EXPECT_EQ(s->m_notes.Asset()->Text(), "line one\nline two\n");
  EXPECT_FLOAT_EQ(s->m_tuning.speed, 4.0f);
  EXPECT_EQ(s->m_tuning.steps, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(s->m_links.size(), 3u);
  EXPECT_EQ(s->m_links[0].Get(), target);
  // A link may point to the root of a nested prefab instance, so the instance has to be reachable
  // by the id it has in the scene file.
  EXPECT_EQ(s->m_links[1].Get(), Find("Stage/Ball A"));
  // The empty link keeps its slot, so the list has three entries and not two.
  EXPECT_FALSE(s->m_links[2]);
  EXPECT_EQ(s->m_pair, (std::array<int32_t, 2>{5, 6}));

  // References were resolved before Awake; Awake and OnEnable ran in pre-order; the inactive and
  // disabled ones did not run; Start waits for the first frame.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Awake Stage target=Target", "OnEnable Stage", "Awake Target",
                                                "OnEnable Target", "Awake Ball A target=Shadow", "OnEnable Ball A",
                                                "Awake Shadow", "OnEnable Shadow"}));
  // Awake and OnEnable entries are dropped so that the next comparison sees only what the step
  // adds. Start then runs in the same order as Awake did, and Sleeper is again absent.
  Events().clear();
  world.Step();
  EXPECT_EQ(Events(), (std::vector<std::string>{"Start Stage", "Start Target", "Start Ball A", "Start Shadow"}));
  GameObject* sleeper = Find("Sleeper");
  ASSERT_NE(sleeper, nullptr);
  EXPECT_FALSE(sleeper->ActiveSelf());
  EXPECT_FALSE(sleeper->GetComponent<Spinner>()->Enabled());
}

TEST_F(SceneFileTest, NestedPrefabInstanceTakesItsOverridesAndPointsInsideItsCopy) {
  SceneManager::LoadScene("scenes/level");
  GameObject* ball = Find("Stage/Ball A");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->Layer(), 3);  // from the prefab
  EXPECT_EQ(ball->GetTransform()->LocalPosition(), engine::Vector3(4, 0, 0));  // the instance's own
  auto* root = ball->GetComponent<Spinner>();
  GameObject* shadow = ball->GetTransform()->Find("Shadow")->GetGameObject();
  EXPECT_FLOAT_EQ(root->m_speed, 3.0f);
  EXPECT_EQ(root->m_label, "ball");
  EXPECT_EQ(root->m_target.Get(), shadow->GetTransform());  // the copy's child, not the prefab's
  EXPECT_FLOAT_EQ(shadow->GetComponent<Spinner>()->m_speed, 9.0f);  // overridden
  // The way back is remapped as well: the child's partner is the Spinner on this copy's root, so
  // the two refer to each other within the instance.
  EXPECT_EQ(shadow->GetComponent<Spinner>()->m_partner.Get(), root);
  EXPECT_EQ(shadow->GetTransform()->LocalPosition(), engine::Vector3(0, -0.5f, 0));
  // The prefab asset itself is untouched.
  auto prefab = engine::AssetDatabase::Load<GameObject>("prefabs/ball");
  // The instance's Shadow has speed 9 while the prefab's still has 1. An override written through
  // to the shared prefab would show 9 here and reach later instances.
  EXPECT_FLOAT_EQ(prefab->GetTransform()->Find("Shadow")->GetGameObject()->GetComponent<Spinner>()->m_speed, 1.0f);
}

TEST_F(SceneFileTest, SaveThenLoadReproducesTheSceneText) {
  engine::Scene* scene = SceneManager::LoadScene("scenes/level");
  // The text is kept as a string, so nothing after the second load depends on the first scene's
  // objects still existing.
  const std::string first = engine::SceneFile::Write(*scene);
  WriteContent("scenes/copy.json", first);
  engine::Scene* copy = SceneManager::LoadScene("scenes/copy");
  // Equal text means that ids, object order and field values come out the same after a load. It
  // can't reveal something that Write leaves out both times, hence the checks on live objects that
  // follow.
  EXPECT_EQ(engine::SceneFile::Write(*copy), first);

  // The copy is equivalent, not just textually: references still point inside it.
  GameObject* stage = Find("Stage");
  auto* s = stage->GetComponent<Spinner>();
  EXPECT_EQ(s->m_partner->GetGameObject()->Name(), "Target");
  EXPECT_EQ(s->m_partner->m_partner.Get(), s);
  EXPECT_EQ(s->m_prefab.Get(), engine::AssetDatabase::Load<GameObject>("prefabs/ball").Get());
  EXPECT_EQ(s->m_notes.Asset()->Text(), "line one\nline two\n");
  EXPECT_FALSE(Find("Sleeper")->GetComponent<Spinner>()->Enabled());
}

TEST_F(SceneFileTest, SavingAReferenceToAnObjectOutsideTheSavedTreesFails) {
  engine::Ref<GameObject> outside(GameObject::Create("Outside"));
  engine::Ref<GameObject> saved(GameObject::Create("Saved"));
  saved->AddComponent<Spinner>()->m_target = outside->GetTransform();
  // Only the tree under Saved is written, so Outside has no local id there that m_target could be
  // stored as. Write throws instead of quietly saving an empty reference.
  EXPECT_THROW(engine::SceneFile::Write({saved.Get()}), engine::ArgumentException);
}

// One row of the bad scene table. The name becomes part of the test's name, so it must be unique
// and made of characters GoogleTest accepts there. The position must match exactly, while problem
// needs only to occur somewhere in the reported text.
struct BadScene {
  const char* name;
  const char* text;
  const char* position;
  const char* problem;
};

// Joins the scene fixture with the parameter source, so a TEST_P body can use WriteContent and the
// world as well as GetParam.
class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, FailsNamingFilePositionAndProblemAndLeavesNothingBehind) {
  const BadScene& c = GetParam();
  // A good scene is loaded first because a Single load would replace it, so a failure that comes
  // too late would lose it. Its own lifecycle events are already in the log, which is why the last
  // check searches for "Doomed" rather than expecting an empty list.
  engine::Scene* before = SceneManager::LoadScene("scenes/level");
  // Counting Transforms across the world also catches objects that were created for the bad file
  // and never attached to a scene the test can list.
  const int objectsBefore = static_cast<int>(engine::FindObjectsOfType<engine::Transform>(true).size());
  WriteContent("scenes/bad.json", c.text);
  try {
    SceneManager::LoadScene("scenes/bad", LoadSceneMode::Single);
    // FAIL returns from the test at once, so the state checks below run only after a
    // ContentException was caught.
    FAIL() << "the bad scene loaded";
  } catch (const engine::ContentException& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
    EXPECT_EQ(e.Position(), c.position) << what;
    EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << what;
  }
  // Compares the pointer, so the very same scene must still be active, not a reloaded equal one.
  EXPECT_EQ(SceneManager::GetActiveScene(), before);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  EXPECT_EQ(static_cast<int>(engine::FindObjectsOfType<engine::Transform>(true).size()), objectsBefore);
  // Nothing of the failed file ran its lifecycle.
  for (const auto& event : Events()) EXPECT_EQ(event.find("Doomed"), std::string::npos) << event;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadScene{"MalformedJson", "{\n  \"objects\": [\n    { \"id\": 1, }\n  ]\n}", "line 3, column 16", "malformed JSON"},
        BadScene{"UnknownComponentType",
                 R"({"objects": [{"id": 1, "name": "Doomed", "components": [{"type": "Spinner"}, {"type": "Nope"}]}]})",
                 "/objects/0/components/1/type", "unknown component type 'Nope'"},
        BadScene{"UnknownField",
                 R"({"objects": [{"id": 1, "name": "Doomed", "components": [{"type": "Spinner", "fields": {"m_sped": 1}}]}]})",
                 "/objects/0/components/0/fields/m_sped", "unknown field 'm_sped'"},
        BadScene{"WrongFieldType",
                 R"({"objects": [{"id": 1, "name": "Doomed", "components": [{"type": "Spinner", "fields": {"m_count": "seven"}}]}]})",
                 "/objects/0/components/0/fields/m_count", "wrong field type"},
        BadScene{"WrongReferenceType",
                 R"({"objects": [{"id": 1, "name": "Doomed", "components": [{"type": "Spinner", "fields": {"m_partner": 2}}]},
                                 {"id": 2, "name": "Plain", "parent": 1}]})",
                 "/objects/0/components/0/fields/m_partner", "wrong field type: local id 2 is a GameObject"},
        BadScene{"DanglingReference",
                 R"({"objects": [{"id": 1, "name": "Doomed", "components": [{"type": "Spinner", "fields": {"m_target": 99}}]}]})",
                 "/objects/0/components/0/fields/m_target", "dangling reference"},
        BadScene{"DanglingParent", R"({"objects": [{"id": 1, "name": "Doomed", "parent": 5}]})", "/objects/0/parent",
                 "dangling reference"},
        BadScene{"ParentCycle",
                 R"({"objects": [{"id": 1, "name": "Doomed", "parent": 2}, {"id": 2, "name": "Doomed too", "parent": 1}]})",
                 "/objects/1/parent", "cycle"},
        BadScene{"DuplicateId", R"({"objects": [{"id": 1, "name": "Doomed"}, {"id": 1}]})", "/objects/1/id",
                 "duplicate local id 1"},
        BadScene{"MissingAsset",
                 R"({"objects": [{"id": 1, "name": "Doomed", "components": [{"type": "Spinner", "fields": {"m_notes": "text/none"}}]}]})",
                 "/objects/0/components/0/fields/m_notes", "asset 'text/none' cannot be loaded"},
        BadScene{"MissingPrefab", R"({"objects": [{"id": 1, "prefab": "prefabs/none"}]})", "/objects/0/prefab",
                 "the prefab 'prefabs/none' cannot be loaded"},
        BadScene{"OverrideOfMissingObject",
                 R"({"objects": [{"id": 1, "prefab": "prefabs/ball", "overrides": [{"path": "Nowhere", "type": "Spinner"}]}]})",
                 "/objects/0/overrides/0/path", "no object at 'Nowhere'"},
        BadScene{"LayerOutOfRange", R"({"objects": [{"id": 1, "name": "Doomed", "layer": 32}]})", "/objects/0/layer",
                 "0 to 31"}),
    [](const ::testing::TestParamInfo<BadScene>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(SceneFileTest, MissingSceneKeyFailsWithAClearErrorAndKeepsTheActiveScene) {
  engine::Scene* before = SceneManager::GetActiveScene();
  try {
    SceneManager::LoadScene("scenes/none");
    FAIL();
  } catch (const engine::InvalidKeyException& e) {
    // An unknown key raises its own exception type, not the ContentException used for a file that
    // exists but is bad, so callers can tell the two apart.
    EXPECT_NE(std::string(e.what()).find("No asset has the key 'scenes/none'"), std::string::npos);
  }
  EXPECT_EQ(SceneManager::GetActiveScene(), before);
}

TEST_F(SceneFileTest, PrefabFileNeedsExactlyOneRoot) {
  // Neither object names a parent, so both are roots. The error points at the whole list because
  // no single entry is at fault.
  WriteContent("prefabs/two.json", R"({"objects": [{"id": 1}, {"id": 2}]})");
  try {
    engine::AssetDatabase::Load<GameObject>("prefabs/two");
    FAIL();
  } catch (const engine::ContentException& e) {
    EXPECT_EQ(e.Position(), "/objects");
    EXPECT_NE(e.Problem().find("exactly one root"), std::string::npos);
  }
}

TEST_F(SceneFileTest, MalformedPrefabFailsNamingThePrefabFileWhereverItIsUsed) {
  // m_mode is an enum field, and the word "spin" is not accepted as its value.
  WriteContent("prefabs/broken.json", R"({"objects": [{"id": 1, "components": [{"type": "Spinner", "fields": {"m_mode": "spin"}}]}]})");
  try {
    engine::AssetDatabase::Load<GameObject>("prefabs/broken");
    FAIL();
  } catch (const engine::ContentException& e) {
    EXPECT_NE(e.File().find("broken.json"), std::string::npos);
    EXPECT_EQ(e.Position(), "/objects/0/components/0/fields/m_mode");
    EXPECT_NE(e.Problem().find("wrong field type"), std::string::npos);
  }
  WriteContent("scenes/uses.json", R"({"objects": [{"id": 1, "prefab": "prefabs/broken"}]})");
  try {
    // The second use goes through a scene, after the direct load has already failed once, and must
    // fail again rather than find a half-built prefab.
    SceneManager::LoadScene("scenes/uses");
    FAIL();
  } catch (const engine::ContentException& e) {
    const std::string what = e.what();
    // The message chains both places: first where the scene names the prefab, then where the
    // prefab file itself is wrong.
    EXPECT_NE(what.find("uses.json: /objects/0/prefab"), std::string::npos) << what;
    EXPECT_NE(what.find("broken.json: /objects/0/components/0/fields/m_mode"), std::string::npos) << what;
  }
}

TEST_F(SceneFileTest, PrefabThatNestsItselfFailsInsteadOfRecursing) {
  // The file names its own key as a nested prefab. Building it would need the finished prefab
  // first, so without a check the load would call itself until the stack ran out.
  WriteContent("prefabs/loop.json", R"({"objects": [{"id": 1, "prefab": "prefabs/loop"}]})");
  try {
    engine::AssetDatabase::Load<GameObject>("prefabs/loop");
    FAIL();
  } catch (const engine::ContentException& e) {
    EXPECT_NE(std::string(e.what()).find("contains itself"), std::string::npos) << e.what();
  }
}

}  // namespace
