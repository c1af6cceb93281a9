// CPU cost of gathering and submitting 500 mesh renderers a frame to the null backend (target: under 1 ms),
// opaque and transparent. Heap allocations are counted per frame: a steady frame should make none.

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace engine;

// Sets up the scene once and times RenderNow alone. The backend is held here as well as by the
// render system, so its draw count can be read after the loop, and the inner block destroys the
// world before the backend is taken away.
void Submit500MeshRenderers(benchmark::State& state, bool transparent) {
  auto backend = std::make_shared<NullRenderBackend>();
  RenderSystem::SetBackend(backend);
  {
    testing::TestWorld world;
    GameObject::Create("Camera")->AddComponent<Camera>()->GetTransform()->SetPosition({0, 5, -30});
    GameObject::Create("Sun")->AddComponent<Light>();
    Ref<Material> shared = MakeObject<Material>();
    if (transparent) shared->SetFloat(ShaderProperty::Surface(), 1.0f);
    const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule};
    for (int i = 0; i < 500; ++i) {
      GameObject* go = GameObject::Create("Piece");
      // The pieces form a grid of 25 columns and 20 rows: piece 137 stands at x = 12 - 12 = 0 and
      // z = 5, in front of the camera at z = -30.
      go->GetTransform()->SetPosition({static_cast<float>(i % 25) - 12.0f, 0.5f, static_cast<float>(i / 25)});
      go->AddComponent<MeshFilter>()->SetPrimitive(kinds[i % 3]);
      auto* r = go->AddComponent<MeshRenderer>();
      r->SetSharedMaterial(shared.Get());
      // Every fifth piece, 100 of the 500, stops using the shared material, so the frame mixes
      // shared and separate ones.
      if (i % 5 == 0) r->GetMaterial()->SetColor(Color::Red());  // some carry their own instance
    }
    world.Step();
    RenderSystem::RenderNow();  // buffers reach their steady size
    const long long before = HeapAllocations();
    for (auto _ : state) RenderSystem::RenderNow();
    // kAvgIterations divides the total by the iteration count, giving allocations per frame.
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(HeapAllocations() - before),
                                                        benchmark::Counter::kAvgIterations);
    // This is the count from the last frame, not a sum over the run.
    state.counters["draws"] = backend->LastDrawCount();
  }
  RenderSystem::SetBackend(nullptr);
}

void BM_Submit500MeshRenderers(benchmark::State& state) { Submit500MeshRenderers(state, false); }
BENCHMARK(BM_Submit500MeshRenderers)->Unit(benchmark::kMicrosecond);

void BM_Submit500TransparentRenderers(benchmark::State& state) { Submit500MeshRenderers(state, true); }
BENCHMARK(BM_Submit500TransparentRenderers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
