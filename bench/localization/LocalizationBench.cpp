// Localization CPU time: a plain lookup of a cached table entry (target: 1 µs), a lookup with two
// formatted numbers (the HUD's time, "{0:00}:{1:00}", target: 3 µs), and a locale switch with 100
// live localized strings refreshing (target: 0.5 ms, inside one frame's budget).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace engine;

void BM_PlainLookup(benchmark::State& state) {
  testing::TestWorld world;
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::LocaleFromCode("ja"));
  LocalizationSettings::GetLocalizedString("ui", "menu.play");
  for (auto _ : state) benchmark::DoNotOptimize(LocalizationSettings::GetLocalizedString("ui", "menu.play"));
}
BENCHMARK(BM_PlainLookup);

void BM_FormattedLookup(benchmark::State& state) {
  testing::TestWorld world;
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::LocaleFromCode("de"));
  const std::vector<FormatArgument> args = {3, 7};
  LocalizationSettings::GetLocalizedString("ui", "hud.time_value", args);
  for (auto _ : state) benchmark::DoNotOptimize(LocalizationSettings::GetLocalizedString("ui", "hud.time_value", args));
}
BENCHMARK(BM_FormattedLookup);

void BM_LocaleSwitch100Strings(benchmark::State& state) {
  testing::TestWorld world;
  std::vector<std::unique_ptr<LocalizedString>> strings;
  size_t total = 0;
  for (int i = 0; i < 100; ++i) {
    auto s = std::make_unique<LocalizedString>("ui", i % 2 ? "menu.play" : "options.language");
    s->AddStringChanged([&total](const std::string& text) { total += text.size(); });
    strings.push_back(std::move(s));
  }
  const Locale ja = LocalizationSettings::LocaleFromCode("ja");
  const Locale en = LocalizationSettings::LocaleFromCode("en");
  bool flip = false;
  for (auto _ : state) {
    LocalizationSettings::SetSelectedLocale((flip = !flip) ? ja : en);
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_LocaleSwitch100Strings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
