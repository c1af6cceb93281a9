// The console's log capture under load: one frame's worth of messages (1,000) logged from four
// threads at once, with a Changed listener that only sets a flag, as the log view's does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "game/debugconsole/LogCapture.h"

namespace {

using game::debugconsole::LogCapture;

// Arg 0: information messages carry no stack trace; 1: the default script-only stack traces;
// 2: no capture at all (the engine's log and the threads alone, for comparison).
void BM_ThousandMessagesFromFourThreads(benchmark::State& state) {
  engine::testing::TestWorld world;
  engine::Log::SetStderrSink(false);
  if (state.range(0) == 0) engine::Log::SetStackTraceType(engine::LogType::Log, engine::StackTraceLogType::None);
  LogCapture& capture = LogCapture::Instance();
  capture.Register();
  if (state.range(0) == 2) capture.Unregister();
  std::atomic<bool> dirty{false};
  const int id = capture.AddChanged([&] { dirty.store(true, std::memory_order_relaxed); });
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([] {
        for (int i = 0; i < 250; ++i) engine::Log::Info("a message of a busy frame");
      });
    }
    for (auto& th : threads) th.join();
    if (dirty.exchange(false)) benchmark::DoNotOptimize(capture.Count());
  }
  capture.RemoveChanged(id);
  engine::Log::SetStderrSink(true);
}
BENCHMARK(BM_ThousandMessagesFromFourThreads)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
