// Costs the game pays at load and pool-fill time: copying a small prefab (a root and a child, each
// with a component of a dozen fields and references inside the tree), and reading a scene file.

#include <benchmark/benchmark.h>

#include "engine/assets/SceneFile.h"
#include "engine/core/Instantiate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/TestWorld.h"

namespace {

// Mixes numbers, a string, a vector, references and a list, so that copying and reading go through
// several kinds of reflected field.
class Body : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(Body)
  float m_mass = 1, m_drag = 0.1f, m_bounce = 0.5f;
  int32_t m_kind = 3;
  std::string m_label = "ball";
  engine::Vector3 m_offset = engine::Vector3(0, 1, 0);
  engine::Ref<engine::Transform> m_shadow;
  engine::Ref<Body> m_other;
  std::vector<int32_t> m_steps{1, 2, 3, 4};
  void Reflect(engine::Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("m_mass", m_mass);
    r.Field("m_drag", m_drag);
    r.Field("m_bounce", m_bounce);
    r.Field("m_kind", m_kind);
    r.Field("m_label", m_label);
    r.Field("m_offset", m_offset);
    r.Field("m_shadow", m_shadow);
    r.Field("m_other", m_other);
    r.Field("m_steps", m_steps);
  }
};

// Builds the two-object tree detached. The bodies refer to each other and the root's body also to
// the child's transform, so whatever walks the references meets a cycle.
engine::Ref<engine::GameObject> MakePrefab() {
  engine::Ref<engine::GameObject> root = engine::GameObject::CreateDetached("Ball");
  engine::Ref<engine::GameObject> child = engine::GameObject::CreateDetached("Shadow");
  child->GetTransform()->SetParent(root->GetTransform(), false);
  auto* a = static_cast<Body*>(root->AddComponentInstance(new Body()));
  auto* b = static_cast<Body*>(child->AddComponentInstance(new Body()));
  a->m_shadow = child->GetTransform();
  a->m_other = b;
  b->m_other = a;
  return root;
}

void BM_InstantiateSmallPrefab(benchmark::State& state) {
  // Each benchmark registers the type itself, so either can run alone under a filter.
  engine::TypeRegistry::Register<Body>("Body");
  engine::testing::TestWorld world;
  engine::Ref<engine::GameObject> prefab = MakePrefab();
  for (auto _ : state) {
    engine::GameObject* copy = engine::Instantiate(prefab.Get());
    benchmark::DoNotOptimize(copy);
    // Destroying the copy is part of the measured time, and it keeps copies from piling up over
    // the iterations.
    engine::Object::DestroyImmediate(copy);
  }
  engine::Object::DestroyImmediate(prefab);
}
BENCHMARK(BM_InstantiateSmallPrefab)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf100Prefabs(benchmark::State& state) {
  engine::TypeRegistry::Register<Body>("Body");
  engine::testing::TestWorld world;
  std::vector<engine::GameObject*> roots;
  engine::Ref<engine::GameObject> prefab = MakePrefab();
  // 100 copies of a root and a child put 200 objects and 200 bodies into the scene text.
  for (int i = 0; i < 100; ++i) roots.push_back(engine::Instantiate(prefab.Get()));
  const std::string text = engine::SceneFile::Write(roots);
  // The text is already written, so the loop no longer needs the prefab. The 100 copies stay in
  // the world while it runs.
  engine::Object::DestroyImmediate(prefab);
  for (auto _ : state) {
    // Each iteration loads into a fresh scene and unloads it, so creating and unloading are timed
    // along with the reading.
    engine::Scene* scene = engine::SceneManager::CreateScene("bench");
    engine::SceneFile::LoadInto(*scene, text, "bench.json");
    engine::SceneManager::UnloadScene(scene);
  }
  // The size of the scene text, a plain value and not a rate, to set the time against.
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadSceneOf100Prefabs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
