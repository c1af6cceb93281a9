// Cost of tasks: a chain of coroutines that complete synchronously (the common ready path), and a
// chain that suspends on a completion source and is resumed inline. Heap allocations are counted
// per iteration: a ready await should cost nothing beyond the coroutine frames themselves.

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/task/Tasks.h"

namespace {

engine::Task<int> Leaf(int v) { co_return v; }
engine::Task<int> Middle(int v) { co_return co_await Leaf(v) + 1; }
engine::Task<int> Root(int v) { co_return co_await Middle(v) + 1; }

void BM_ReadyTaskChain(benchmark::State& state) {
  const long long before = HeapAllocations();
  for (auto _ : state) {
    engine::Task<int> t = Root(1);
    benchmark::DoNotOptimize(t.GetResult());
  }
  state.counters["allocs/chain"] =
      benchmark::Counter(static_cast<double>(HeapAllocations() - before), benchmark::Counter::kAvgIterations);
  state.counters["frames/chain"] = 3;
}
BENCHMARK(BM_ReadyTaskChain);

engine::Task<int> AwaitSource(engine::Task<int> inner) { co_return co_await inner + 1; }

void BM_SuspendedTaskChain(benchmark::State& state) {
  const long long before = HeapAllocations();
  for (auto _ : state) {
    engine::TaskCompletionSource<int> source;
    engine::Task<int> t = AwaitSource(AwaitSource(source.GetTask()));
    source.TrySetResult(1);
    benchmark::DoNotOptimize(t.GetResult());
  }
  state.counters["allocs/chain"] =
      benchmark::Counter(static_cast<double>(HeapAllocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SuspendedTaskChain);

}  // namespace

BENCHMARK_MAIN();
