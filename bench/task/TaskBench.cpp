// Cost of tasks: a chain of coroutines that complete synchronously (the common ready path), and a
// chain that suspends on a completion source and is resumed inline. Heap allocations are counted
// per iteration: a ready await should cost nothing beyond the coroutine frames themselves.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/task/Tasks.h"

namespace {
std::atomic<long> g_allocations{0};
}

// g++ 12 flags free() on memory from a replaced operator new as a mismatch; here both ends are ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

engine::Task<int> Leaf(int v) { co_return v; }
engine::Task<int> Middle(int v) { co_return co_await Leaf(v) + 1; }
engine::Task<int> Root(int v) { co_return co_await Middle(v) + 1; }

void BM_ReadyTaskChain(benchmark::State& state) {
  long before = g_allocations.load();
  for (auto _ : state) {
    engine::Task<int> t = Root(1);
    benchmark::DoNotOptimize(t.GetResult());
  }
  state.counters["allocs/chain"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["frames/chain"] = 3;
}
BENCHMARK(BM_ReadyTaskChain);

engine::Task<int> AwaitSource(engine::Task<int> inner) { co_return co_await inner + 1; }

void BM_SuspendedTaskChain(benchmark::State& state) {
  long before = g_allocations.load();
  for (auto _ : state) {
    engine::TaskCompletionSource<int> source;
    engine::Task<int> t = AwaitSource(AwaitSource(source.GetTask()));
    source.TrySetResult(1);
    benchmark::DoNotOptimize(t.GetResult());
  }
  state.counters["allocs/chain"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SuspendedTaskChain);

}  // namespace

BENCHMARK_MAIN();
