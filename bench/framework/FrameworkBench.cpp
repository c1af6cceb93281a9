// Per-call cost of a message channel publish to 100 subscribers, and of one sequencer frame over
// 1,000 live sequences (target: under 50 us a frame).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/TestWorld.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/Sequencer.h"

namespace {

struct Tick {
  int value = 0;
};

struct Counter {
  long calls = 0;
  static void OnTick(Tick* tick, Counter* self) { self->calls += tick->value; }
  static bool Never(Counter* self) {
    ++self->calls;
    return false;
  }
  static void Progress(Counter* self, float progress) { self->calls += progress > 2.0f; }
};

void BM_Publish100Subscribers(benchmark::State& state) {
  engine::testing::TestWorld world;
  std::vector<Counter> counters(100);
  std::vector<game::MessageListener> listeners;
  for (auto& c : counters) listeners.push_back(game::MessageChannel<Tick>::Subscribe(&c, &Counter::OnTick));
  Tick tick{1};
  for (auto _ : state) game::MessageChannel<Tick>::Publish(&tick);
  benchmark::DoNotOptimize(counters[0].calls);
  for (auto& l : listeners) l.Dispose();
}
BENCHMARK(BM_Publish100Subscribers);

// A third each: a plain delay, a wait with a progress callback, a wait-until that never holds.
void BM_SequencerFrame1000(benchmark::State& state) {
  engine::testing::TestWorld world;
  Counter counter;
  for (int i = 0; i < 1000; ++i) {
    switch (i % 3) {
      case 0: game::Sequencer::Delay(1e9f); break;
      case 1: game::Sequencer::Wait(&counter, 1e9f, &Counter::Progress); break;
      default: game::Sequencer::WaitUntil(&counter, &Counter::Never); break;
    }
  }
  world.Step();  // the runner starts
  game::SequenceRunner* runner = game::SequenceRunner::Instance();
  for (auto _ : state) runner->Update();
  benchmark::DoNotOptimize(counter.calls);
  state.counters["live"] = runner->LiveCount();
}
BENCHMARK(BM_SequencerFrame1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
