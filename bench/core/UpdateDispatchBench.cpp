// Per-frame cost of dispatching Update to 10,000 enabled behaviours (target: <= 0.5 ms a frame).

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/testing/TestWorld.h"

namespace {

class Counter : public engine::MonoBehaviour {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};

void BM_UpdateDispatch10k(benchmark::State& state) {
  engine::testing::TestWorld world;
  for (int i = 0; i < 10000; ++i) engine::GameObject::Create("b")->AddComponent<Counter>();
  world.Step();  // Start runs once
  for (auto _ : state) world.Step();
  state.counters["behaviours"] = static_cast<double>(world.GetEngine().ActiveBehaviourCount());
}
BENCHMARK(BM_UpdateDispatch10k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
