// Encrypted bundles: decrypting sequential reads (target: at least 200 MiB/s), and opening the
// environment bundle and loading its scene through Addressables (target: at most 50 ms).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/assets/Addressables.h"
#include "engine/assets/Stream.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/services/assetbundles/DecryptingBundleStream.h"

namespace {

namespace fs = std::filesystem;

// 16 MiB read in chunks of 64 KiB takes 256 full reads, then one that returns 0 and ends the loop.
constexpr size_t BundleSize = 16u << 20;
constexpr size_t ChunkSize = 64u << 10;

void SequentialRead16MiBIn64KiBChunks(benchmark::State& state) {
  // The process id keeps two runs at the same time from sharing a file.
  const fs::path file = fs::temp_directory_path() / ("throwmerge-bundle-bench-" + std::to_string(::getpid()) + ".bin");
  {
    std::vector<char> bytes(BundleSize);
    // The fixed seed gives the same bytes on every run. They are not an encrypted bundle: the
    // benchmark checks how much was read, not what it decrypts to.
    std::mt19937 random(16);
    for (auto& b : bytes) b = static_cast<char>(random());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::vector<uint8_t> salt = {'b', 'e', 'n', 'c', 'h'};
  std::vector<uint8_t> chunk(ChunkSize);
  for (auto _ : state) {
    // Built inside the loop, so opening the file and setting up the decryption count towards the
    // time.
    game::DecryptingBundleStream stream(std::make_shared<engine::FileStream>(file, engine::FileMode::Open), "bench", salt);
    size_t total = 0;
    while (size_t n = stream.Read(chunk, 0, chunk.size())) total += n;
    benchmark::DoNotOptimize(chunk.data());
    if (total != BundleSize) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BundleSize));
  fs::remove(file);
}

void OpenEnvironmentBundleAndLoadItsScene(benchmark::State& state) {
  engine::testing::TestWorld world;
  for (auto _ : state) {
    auto scene = engine::Addressables::LoadSceneAsync("scenes/environment", engine::LoadSceneMode::Additive);
    world.StepUntil([&] { return scene.IsDone(); }, 10);
    // Catches a failed load as well as one that was not done when StepUntil gave up.
    if (scene.Status() != engine::AsyncOperationStatus::Succeeded) {
      state.SkipWithError(scene.OperationExceptionText().c_str());
      break;
    }
    // Releasing the scene and the step after it are left out, so the figure covers loading alone.
    state.PauseTiming();
    scene.Release();
    world.Step();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(SequentialRead16MiBIn64KiBChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenEnvironmentBundleAndLoadItsScene)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
