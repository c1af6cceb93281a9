// The ranking board: showing a page of 50 entries from a warm row pool, with the next frame's
// layout and mesh rebuild (target: 1 ms), and the highlight text (target: no allocation).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/ui/RankingBoardView.h"

namespace {

using namespace engine;
using engine::ui::RectTransform;

// Each object made here gets a RectTransform as its transform, which is what makes the
// static_casts of GetTransform() in the builders below valid. A null parent leaves the object at
// the root.
GameObject* MakeUi(const std::string& name, engine::Transform* parent) {
  GameObject* go = GameObject::CreateWithTransform(name, new RectTransform());
  if (parent) go->GetTransform()->SetParent(parent, false);
  return go;
}

// The board as the shipped window lays it out: a masked scroll view whose content holds the pages.
game::RankingBoardView* BuildBoard() {
  // The tree is Canvas, then Board, which holds Score and Scroll; under Scroll come Viewport,
  // Content and four pages. Parts are created from the top down because each needs its parent's
  // transform, and the board is wired up last, once the pages exist.
  GameObject* canvas = MakeUi("Canvas", nullptr);
  canvas->AddComponent<ui::Canvas>();
  auto* scaler = canvas->AddComponent<ui::CanvasScaler>();
  scaler->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1280, 720});
  GameObject* go = MakeUi("Board", canvas->GetTransform());
  static_cast<RectTransform*>(go->GetTransform())->SetSizeDelta({560, 400});
  auto* board = go->AddComponent<game::RankingBoardView>();
  auto* score = MakeUi("Score", go->GetTransform())->AddComponent<ui::Text>();
  GameObject* view = MakeUi("Scroll", go->GetTransform());
  static_cast<RectTransform*>(view->GetTransform())->SetSizeDelta({540, 240});
  auto* scroll = view->AddComponent<ui::ScrollRect>();
  GameObject* viewport = MakeUi("Viewport", view->GetTransform());
  auto* vp = static_cast<RectTransform*>(viewport->GetTransform());
  // Anchors at opposite corners tie the viewport to the whole of the scroll view's rectangle.
  vp->SetAnchorMin({0, 0});
  vp->SetAnchorMax({1, 1});
  viewport->AddComponent<ui::RectMask2D>();
  GameObject* content = MakeUi("Content", viewport->GetTransform());
  auto* ct = static_cast<RectTransform*>(content->GetTransform());
  // Both anchors and the pivot have y = 1, so the content spans the viewport's width and a change
  // in its height leaves that edge in place.
  ct->SetAnchorMin({0, 1});
  ct->SetAnchorMax({1, 1});
  ct->SetPivot({0.5f, 1});
  scroll->SetViewport(vp);
  scroll->SetContent(ct);
  std::vector<Ref<game::RankingBoardPage>> pages;
  for (int i = 0; i < 4; ++i) {
    GameObject* page = MakeUi("Page", content->GetTransform());
    auto* pt = static_cast<RectTransform*>(page->GetTransform());
    pt->SetAnchorMin({0, 0});
    pt->SetAnchorMax({1, 1});
    auto* column = page->AddComponent<ui::VerticalLayoutGroup>();
    // Rows keep their preferred height instead of being stretched to fill the page. At 40 each, 50
    // rows come to 2000 against a scroll view 240 high, so most of them lie outside the mask.
    column->SetChildForceExpandHeight(false);
    pages.emplace_back(page->AddComponent<game::RankingBoardPage>());
  }
  board->SetParts(score, scroll, content->GetTransform(), pages);
  return board;
}

// A row like the shipped one: rank, icon, name (ellipsised) and score.
game::RankingRowView* BuildRowPrefab() {
  // Built without a parent, as a template for the pool and not as part of the board.
  GameObject* go = MakeUi("Row", nullptr);
  static_cast<RectTransform*>(go->GetTransform())->SetSizeDelta({540, 40});
  go->AddComponent<ui::Image>();
  go->AddComponent<ui::LayoutElement>()->SetPreferredHeight(40);
  auto* row = go->AddComponent<game::RankingRowView>();
  auto* rank = MakeUi("Rank", go->GetTransform())->AddComponent<ui::Text>();
  auto* icon = MakeUi("Icon", go->GetTransform())->AddComponent<ui::Image>();
  auto* name = MakeUi("Name", go->GetTransform())->AddComponent<ui::Text>();
  name->SetOverflowMode(ui::TextOverflowModes::Ellipsis);
  auto* score = MakeUi("Score", go->GetTransform())->AddComponent<ui::Text>();
  for (ui::Text* t : {rank, name, score}) t->SetFontSize(22);
  row->SetParts(rank, name, score, icon);
  // Switched off last, once the parts are set, so the template itself is not shown.
  go->SetActive(false);
  return row;
}

// Loads the master data and the object assets first, then gives the pool its row template, then
// builds the board, since Show needs all of them. Only the loop of Clear, Show and Update is
// timed. The world lives in an inner block so that it is gone before the render backend is
// removed.
void BM_RankingBoardShow50FromAWarmPool(benchmark::State& state) {
  auto backend = std::make_shared<NullRenderBackend>();
  RenderSystem::SetBackend(backend);
  {
    testing::TestWorld world;
    game::MasterDataStore::Instance().LoadSync(game::MasterDataKeys::AssetKey);
    Task<> preload = game::ObjectAssetCache::Instance().LoadAsync();
    // The load is asynchronous, so the world has to be stepped for it to finish before the result
    // is taken.
    world.StepUntil([&] { return preload.IsCompleted(); }, 60);
    preload.GetResult();
    auto* host = GameObject::Create("Pool")->AddComponent<game::RankingRowPoolHost>();
    host->SetParents(GameObject::Create("Idle")->GetTransform(), GameObject::Create("Hidden")->GetTransform());
    host->Pool().m_prefab = BuildRowPrefab()->GetGameObject();
    game::RankingBoardView* board = BuildBoard();
    world.Step(25);
    // The names cover several scripts, one with markup characters and one too long for its field,
    // so that glyph lookup, tag handling and the ellipsis are part of the cost.
    const char* names[] = {"さくら", "Алексей", "王小明", "김민준", "Σοφία", "<color=red>X</color>", "A very long player name that will not fit"};
    std::vector<game::RankingEntry> entries;
    // Scores fall by 37 from entry to entry: entry 10 takes names[3], rank 11, score 60000 - 370 =
    // 59630 and 10 as its last value.
    for (int i = 0; i < 50; ++i) entries.emplace_back(names[i % 7], i + 1, 60000 - i * 37, i % 20);
    for (int i = 0; i < 3; ++i) {  // rows, glyphs and buffers at their steady size
      // The warm-up runs the same three calls as the timed loop, so whatever they allocate on
      // first use is already there when counting starts.
      board->Clear();
      board->Show(1, &entries, 59000, 3);
      ui::UiSystem::Update();
    }
    const long long before = HeapAllocations();
    for (auto _ : state) {
      // Clearing first makes each round fill the page again rather than show entries that are
      // already up.
      board->Clear();
      board->Show(1, &entries, 59000, 3);
      ui::UiSystem::Update();
    }
    // The lower bound of 1 keeps the division valid if no iteration ran.
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["allocs/show"] = static_cast<double>(HeapAllocations() - before) / n;
    // Reported as a check that the page really held its rows while it was being timed.
    state.counters["rows"] = static_cast<double>(board->Page(1)->Rows().size());
  }
  RenderSystem::SetBackend(nullptr);
}
BENCHMARK(BM_RankingBoardShow50FromAWarmPool)->Unit(benchmark::kMicrosecond);

void BM_RankingRowHighlight(benchmark::State& state) {
  const std::string name = "<color=red>X</color> and a long name";
  // One call before the count starts keeps any allocation made on first use out of the result; the
  // name is also built beforehand.
  benchmark::DoNotOptimize(game::RankingRowView::Highlight(name));
  const long long before = HeapAllocations();
  for (auto _ : state) benchmark::DoNotOptimize(game::RankingRowView::Highlight(name).size());
  // This is the total over the whole run, not an average, so even a single allocation shows up
  // instead of being divided away.
  state.counters["allocs"] = static_cast<double>(HeapAllocations() - before);
}
BENCHMARK(BM_RankingRowHighlight);

}  // namespace

BENCHMARK_MAIN();
