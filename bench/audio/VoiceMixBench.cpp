// The cost of one device buffer (1024 frames) of mixing, by number of playing voices, and of a
// frame of the null device (800 frames advanced without output).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/VoiceEngine.h"

namespace {

using engine::audio::VoiceEngine;
using engine::audio::VoiceStart;

void StartVoices(VoiceEngine& voices, int count) {
  auto frames = std::make_shared<const std::vector<float>>(2 * 48000, 0.1f);
  auto gain = std::make_shared<std::atomic<float>>(0.5f);
  for (int i = 0; i < count; ++i) {
    voices.Start(VoiceStart{frames, 0.8f, i % 2 ? 1.0f : 1.5f, true, gain});
  }
}

void BM_MixBuffer(benchmark::State& state) {
  VoiceEngine voices;
  StartVoices(voices, static_cast<int>(state.range(0)));
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    voices.Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(16)->Arg(48);

void BM_NullDeviceFrame(benchmark::State& state) {
  VoiceEngine voices;
  StartVoices(voices, static_cast<int>(state.range(0)));
  for (auto _ : state) voices.Render(nullptr, 800);
}
BENCHMARK(BM_NullDeviceFrame)->Arg(16)->Arg(48);

}  // namespace

BENCHMARK_MAIN();
