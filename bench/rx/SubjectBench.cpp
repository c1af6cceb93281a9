// Publishing one value through a subject to many subscribers (target: under 20 ns per subscriber).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/rx/Subject.h"

namespace {

void BM_SubjectPublish(benchmark::State& state) {
  const int subscribers = static_cast<int>(state.range(0));
  engine::rx::Subject<int> subject;
  long sum = 0;
  // Holds the subscription handles through the timed loop. It is declared after the subject and
  // the sum, so the handles go first.
  std::vector<engine::rx::DisposablePtr> subscriptions;
  for (int i = 0; i < subscribers; ++i) subscriptions.push_back(subject.Subscribe([&sum](const int& v) { sum += v; }));
  int value = 0;
  for (auto _ : state) {
    subject.OnNext(++value);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(sum);
  // An inverted rate is time divided by count: one second for 1,000,000 publishes to 100
  // subscribers gives 10 ns for each delivery.
  state.counters["ns/subscriber"] = benchmark::Counter(static_cast<double>(state.iterations()) * subscribers,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SubjectPublish)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
