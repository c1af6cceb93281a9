// One headless frame of play with 200 live objects of mixed kinds in a tray:
// physics, contacts, merges (shrinks, pop-ins, launches), the step sequencer, tweens, animators,
// constraints and the null renderer. Reports the median and 99th percentile over 3,000 frames (target p99 <= 2 ms) and
// the heap allocations per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/MergeEventMessage.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/ThrowableSpawner.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"

namespace {

using engine::Vector3;

constexpr int LiveTarget = 200;
constexpr int Frames = 3000;

void Box(const Vector3& position, const Vector3& size, const char* tag = "Untagged") {
  engine::GameObject* go = engine::GameObject::Create("Box");
  go->SetTag(tag);
  go->GetTransform()->SetPosition(position);
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
}

// Drops one live object of kind above the tray.
void Drop(game::ThrowableSpawner* spawner, int kind) {
  const Vector3 at(engine::Random::Range(-0.5f, 0.5f), 0.4f + engine::Random::Range(0.0f, 0.3f),
                   engine::Random::Range(-0.3f, 0.3f));
  game::ThrowableObject* object = spawner->Take(kind, nullptr, at, false);
  object->SetKinematic(false);
  object->MarkThrown();
  object->SetLive(true);
  object->SetColliderEnabled(true);
}

int InUse(game::ThrowableSpawner* spawner) {
  int n = 0;
  for (const auto& pool : spawner->Pools()) {
    engine::Transform* container = pool.Container();
    for (int i = 0; container && i < container->ChildCount(); ++i) {
      auto* o = container->GetChild(i)->GetGameObject()->GetComponent<game::ThrowableObject>();
      n += o && o->IsInUse() ? 1 : 0;
    }
  }
  return n;
}

void PlayFrames(benchmark::State& state, bool keepFull) {
  auto backend = std::make_shared<engine::NullRenderBackend>();
  engine::RenderSystem::SetBackend(backend);
  {
    engine::testing::TestWorld world;
    game::MasterDataStore::Instance().LoadSync(game::MasterDataKeys::AssetKey);
    engine::Task<> preload = game::ObjectAssetCache::Instance().LoadAsync();
    world.StepUntil([&] { return preload.IsCompleted(); }, 60);
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>()->GetTransform()->SetPosition({0, 1, -1.5f});
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    Box(Vector3(0, -0.05f, 0), Vector3(1.2f, 0.1f, 0.8f), "Ground");
    Box(Vector3(-0.62f, 0.3f, 0), Vector3(0.04f, 0.6f, 0.8f));
    Box(Vector3(0.62f, 0.3f, 0), Vector3(0.04f, 0.6f, 0.8f));
    Box(Vector3(0, 0.3f, 0.42f), Vector3(1.28f, 0.6f, 0.04f));
    Box(Vector3(0, 0.3f, -0.42f), Vector3(1.28f, 0.6f, 0.04f));
    engine::GameObject* target = engine::GameObject::Create("Launch Target");
    engine::GameObject* root = engine::GameObject::Create("Containers");
    auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<game::ThrowableSpawner>();
    spawner->SetPoolCount(11);
    spawner->SetContainerRoot(root->GetTransform());
    spawner->SetLaunchTarget(target->GetTransform());
    world.StepUntil([] { return !game::ThrowableSpawner::IsBuilding() &&
                                game::MessageChannel<game::IThrowableSpawnRequest>::SubscriberCount() > 0; },
                    200);
    int merges = 0;
    game::MessageListener listener = game::MessageChannel<game::IMergeEvent>::Subscribe<int>(
        &merges, [](game::IMergeEvent*, int* n) { ++*n; });

    // Fill the tray with every kind and let it settle into steady play.
    for (int i = 0; i < LiveTarget; ++i) Drop(spawner, i % 11);
    world.Step(180);

    std::vector<double> frameMs;
    frameMs.reserve(Frames);
    long long allocations = 0;
    int live = InUse(spawner);
    for (auto _ : state) {
      for (int f = 0; f < Frames; ++f) {
        if (keepFull && f % 10 == 0) {
          // Kept at 200: merges take two objects out and put one in; the refill is of every kind.
          live = InUse(spawner);
          for (int k = live; k < LiveTarget; ++k) Drop(spawner, engine::Random::Range(0, 11));
        } else if (!keepFull && f % 30 == 0) {
          // The throw loop's pace: one throw of a random kind every 0.5 s.
          Drop(spawner, spawner->PickRandomKind());
        }
        const long long before = HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        world.Step(1);
        const auto end = std::chrono::steady_clock::now();
        allocations += HeapAllocations() - before;
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      }
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p50_ms"] = sorted[sorted.size() / 2];
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["max_ms"] = sorted.back();
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frameMs.size());
    state.counters["merges"] = merges;
    state.counters["live_end"] = InUse(spawner);
    listener.Dispose();
  }
  engine::RenderSystem::SetBackend(nullptr);
}
// 200 objects kept in play (a merge storm: about one merge every two frames).
void BM_PlayFrame200Objects(benchmark::State& state) { PlayFrames(state, true); }
BENCHMARK(BM_PlayFrame200Objects)->Iterations(1)->Unit(benchmark::kMillisecond);

// 200 objects at the start, then a throw every 0.5 s as in play (the count falls as they merge).
void BM_PlayFrameThrowPace(benchmark::State& state) { PlayFrames(state, false); }
BENCHMARK(BM_PlayFrameThrowPace)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
