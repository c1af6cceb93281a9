// The developer console's cost per frame, from its prefab in a headless world: closed (its modules'
// frame streams, the manager and the menu idle), and open with 1,000 messages a frame logged from four
// threads (the log window refreshing its rows, the readouts updating). Arg 0 of the closed case is the
// same world without the console, for comparison.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/debugconsole/DebugWindowManager.h"

namespace {

constexpr const char* ConsoleScene = R"({ "objects": [ { "id": 1, "prefab": "debugconsole/DebugConsole" } ] })";

game::debugconsole::DebugWindowManager* LoadConsole() {
  engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), ConsoleScene, "console bench scene");
  return engine::FindObjectOfType<game::debugconsole::DebugWindowManager>(true);
}

void BM_ConsoleClosedFrame(benchmark::State& state) {
  engine::testing::TestWorld world;
  engine::Log::SetStderrSink(false);
  if (state.range(0) == 1) LoadConsole();
  world.Step(10);
  for (auto _ : state) world.Step();
  engine::Log::SetStderrSink(true);
}
BENCHMARK(BM_ConsoleClosedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0: the whole frame with the logging threads; 1: the console's frame alone after they logged.
void BM_ConsoleOpenThousandMessagesFromFourThreads(benchmark::State& state) {
  engine::testing::TestWorld world;
  engine::Log::SetStderrSink(false);
  engine::Log::SetStackTraceType(engine::LogType::Log, engine::StackTraceLogType::None);
  game::debugconsole::DebugWindowManager* manager = LoadConsole();
  world.Step(10);
  manager->Show();
  world.Step(10);
  const bool frameOnly = state.range(0) == 1;
  for (auto _ : state) {
    if (frameOnly) state.PauseTiming();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([] {
        for (int i = 0; i < 250; ++i) engine::Log::Info("a message of a busy frame");
      });
    }
    for (auto& th : threads) th.join();
    if (frameOnly) state.ResumeTiming();
    world.Step();
  }
  engine::Log::SetStderrSink(true);
}
BENCHMARK(BM_ConsoleOpenThousandMessagesFromFourThreads)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
