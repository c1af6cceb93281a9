// UI CPU time of a menu screen of 200 elements (rows of images and texts in layout groups) per frame:
// nothing changed (target: 0.05 ms, nothing rebuilt), one text changed (0.2 ms), and a full relayout
// and mesh rebuild (2 ms). Heap allocations are counted per frame.

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;
using namespace engine::ui;

// The cast has no check. It holds because MakeUi builds objects with a RectTransform, so pass only
// objects made there.
RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

GameObject* MakeUi(const char* name, GameObject* parent) {
  GameObject* go = GameObject::CreateWithTransform(name, new RectTransform());
  // A null parent leaves the object at the root, which BuildMenu uses for the canvas.
  if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
  return go;
}

// Raw pointers into the scene BuildMenu made, good only while the TestWorld of RunMenu lives. The
// texts are the value texts in row order, so texts[7] belongs to the eighth row and starts at 700.
struct Menu {
  GameObject* list = nullptr;
  std::vector<Text*> texts;
};

// 40 rows of a background image with a row layout of icon, name, badge and value: 200 elements.
Menu BuildMenu() {
  Menu m;
  GameObject* canvas = MakeUi("Canvas", nullptr);
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1280, 720});
  m.list = MakeUi("List", canvas);
  Rt(m.list)->SetSizeDelta({900, 700});
  auto* column = m.list->AddComponent<VerticalLayoutGroup>();
  column->SetSpacing(2);
  // Rows keep their preferred height of 15 instead of sharing the spare space: 40 * 15 + 39 * 2 =
  // 678, which fits the list's 700.
  column->SetChildForceExpandHeight(false);
  // Latin, Cyrillic and Japanese strings, so the texts need glyphs of several scripts; with 40
  // rows each string is used eight times.
  const char* names[] = {"Начать игру", "スタート", "Options", "ランキング", "Настройки"};
  for (int i = 0; i < 40; ++i) {
    GameObject* row = MakeUi("Row", m.list);
    row->AddComponent<Image>()->SetColor({0.2f, 0.25f, 0.35f, 1});
    row->AddComponent<LayoutElement>()->SetPreferredHeight(15);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(8);
    h->SetChildForceExpandWidth(false);
    MakeUi("Icon", row)->AddComponent<Image>();
    Text* name = MakeUi("Name", row)->AddComponent<Text>();
    name->SetFontSize(12);
    name->SetText(names[i % 5]);
    // The name is the only child given a flexible width, so it takes the row's spare width and a
    // wider value text leaves it less.
    name->GetGameObject()->AddComponent<LayoutElement>()->SetFlexibleWidth(1);
    MakeUi("Badge", row)->AddComponent<Image>()->SetColor({1, 0.7f, 0.2f, 1});
    Text* value = MakeUi("Value", row)->AddComponent<Text>();
    value->SetFontSize(12);
    value->SetText("{0}", static_cast<float>(i * 100));
    m.texts.push_back(value);
  }
  return m;
}

// Runs one benchmark: change edits the menu before each update, inside the timed loop, so its own
// time and allocations are part of the result.
template <class Change>
void RunMenu(benchmark::State& state, Change change) {
  auto backend = std::make_shared<NullRenderBackend>();
  RenderSystem::SetBackend(backend);
  {
    // The inner block destroys the world and its objects before the backend is taken away below.
    testing::TestWorld world;
    Menu menu = BuildMenu();
    world.Step(3);
    for (int i = 0; i < 4; ++i) {  // every glyph and buffer at its steady size
      change(menu, i);
      UiSystem::Update();
    }
    // Counting restarts at 0 after the warm-up ended on 3, so a change that alternates on odd and
    // even frames also differs on the first timed frame.
    int frame = 0;
    UiStats totals;
    // Read after the warm-up, so building the menu and first-time growth are not counted.
    const long long before = HeapAllocations();
    for (auto _ : state) {
      change(menu, frame++);
      UiSystem::Update();
      totals.layoutPasses += UiSystem::LastStats().layoutPasses;
      totals.rebuiltGraphics += UiSystem::LastStats().rebuiltGraphics;
      totals.batchBuilds += UiSystem::LastStats().batchBuilds;
    }
    // At least 1, so the divisions below never divide by zero.
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["allocs/frame"] = static_cast<double>(HeapAllocations() - before) / n;
    state.counters["rebuilt/frame"] = totals.rebuiltGraphics / n;
    state.counters["layouts/frame"] = totals.layoutPasses / n;
    // The batch count of the last frame, not a mean like the other counters.
    state.counters["batches"] = static_cast<double>(UiSystem::DrawList().batches.size());
  }
  RenderSystem::SetBackend(nullptr);
}

void BM_UiMenu200_Unchanged(benchmark::State& state) {
  RunMenu(state, [](Menu&, int) {});
}
BENCHMARK(BM_UiMenu200_Unchanged)->Unit(benchmark::kMicrosecond);

void BM_UiMenu200_OneTextChanged(benchmark::State& state) {
  // A new number every frame, cycling through 0 to 999, so the text never has more than three
  // digits.
  RunMenu(state, [](Menu& m, int frame) { m.texts[7]->SetText("{0}", static_cast<float>(frame % 1000)); });
}
BENCHMARK(BM_UiMenu200_OneTextChanged)->Unit(benchmark::kMicrosecond);

void BM_UiMenu200_OneTextResized(benchmark::State& state) {
  // Switches between six digits and one, so the text's width changes each frame and the row around
  // it has to be laid out again.
  RunMenu(state, [](Menu& m, int frame) { m.texts[7]->SetText(frame % 2 ? "1" : "100000"); });
}
BENCHMARK(BM_UiMenu200_OneTextResized)->Unit(benchmark::kMicrosecond);

void BM_UiMenu200_FullRelayout(benchmark::State& state) {
  // The list's width alternates between 880 and 900, so each call is a real change that reaches
  // the rows through the layout groups.
  RunMenu(state, [](Menu& m, int frame) { Rt(m.list)->SetSizeDelta({frame % 2 ? 900.0f : 880.0f, 700}); });
}
BENCHMARK(BM_UiMenu200_FullRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
