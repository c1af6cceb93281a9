/*
 * Keeps a chosen row of a cell grid inside its scroll view, sizes a content area to its items, and
 * steps through pages. The row methods share one geometry measured down from the content's top;
 * RowPosition decides whether and where to move, and ScrollToRow applies its answer. The wheel
 * flag takes two steps: the event stores the delta and Update raises the flag. The page switcher
 * hands its built content to a fitter, which sums the heights and scrolls through a
 * ScrollRectScroller.
 */
#include "game/ui/ScrollWidgets.h"

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflector.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "game/presentation/AnimatorTriggerHelper.h"

namespace game {
namespace {

// Clears the interface selection when a click lands on its scroll bar while that bar holds it.
class ScrollbarSelectionRelease final : public engine::MonoBehaviour, public engine::ui::IPointerDownHandler {
 public:
  ENGINE_TYPE_NAME(ScrollbarSelectionRelease)
  void OnPointerDown(engine::ui::PointerEventData&) override {
    engine::ui::EventSystem* system = engine::ui::EventSystem::Current();
    if (system && system->CurrentSelectedGameObject() == GetGameObject()) system->SetSelectedGameObject(nullptr);
  }
};

}  // namespace

void RectLayoutWidgets::Reflect(engine::Reflector& r) {
  ScrollRect::Reflect(r);
  r.Field("m_grid", m_grid);
}

// Drops float noise past the third decimal, so a row lying exactly on the view's edge is not taken
// as cut off.
float RectLayoutWidgets::Floor3(float v) { return std::floor(v * 1000.0f) / 1000.0f; }

// Example: n = 10, p = 100, H = 250, y = 1 give g = 2, R = 750, T = 0, B = 250. Row 2 ends at 300,
// past B, so m = 75 and the result is 1 - 125 / 750 = 0.833, which moves the view to 125 to 375
// with 75 units left below the row.
std::optional<float> RectLayoutWidgets::RowPosition(int a, int n, float p, float H, float y) {
  if (p <= 0) return std::nullopt;
  const int g = static_cast<int>(H / p);
  const float R = n * p - H;
  if (R <= 0) return std::nullopt;
  const float T = R * (1 - y);
  const float B = T + H;
  const float L = H - g * p + p;
  if (Floor3(T) > Floor3(a * p)) {
    const float m = (a < n - g && a != 0 && a != n - 1) ? L / 2 : 0;
    return 1 - ((a - 1) * p + m) / R;
  }
  if (Floor3((a + 1) * p) > Floor3(B)) {
    // The first and last rows get no extra room: in the example above, row 9 gives 1 - 750 / 750 =
    // 0, the exact end of the range.
    const float m = (a > g - 1 && a != n - 1 && a != 0) ? L / 2 : 0;
    return 1 - ((a + 1) * p + m - H) / R;
  }
  return std::nullopt;
}

// Without a grid the pitch is 0, which RowPosition answers with no move.
float RectLayoutWidgets::Pitch() const {
  engine::ui::GridLayoutGroup* grid = m_grid.Get();
  return grid ? grid->CellSize().y + 2 * grid->Spacing().y : 0;
}

float RectLayoutWidgets::ViewportHeight() {
  engine::ui::RectTransform* viewport = Viewport();
  return viewport ? viewport->GetRect().height : 0;
}

float RectLayoutWidgets::ScrollToRow(int row, int rowCount) {
  if (std::optional<float> y = RowPosition(row, rowCount, Pitch(), ViewportHeight(), VerticalNormalizedPosition())) {
    SetVerticalNormalizedPosition(*y);
  }
  return VerticalNormalizedPosition();
}

// Aims at a lower row so that the wanted one ends up near the top. With p = 100, H = 400 and 10
// rows, row 3 from y = 1 targets row 5; the view moves to 250 to 650 and row 3 starts 50 below its
// top.
float RectLayoutWidgets::ScrollToRowFromTop(int row, int rowCount) {
  const float p = Pitch();
  const int g = p > 0 ? static_cast<int>(ViewportHeight() / p) : 0;
  return ScrollToRow(g + row - 2, rowCount);
}

// The margin widens the row at both ends: with p = 100, H = 250 and the view at the top, row 1
// ends at 200, so margin 40 keeps it in view and margin 60 does not.
bool RectLayoutWidgets::IsRowOutOfView(int row, int rowCount, float margin) {
  const float p = Pitch(), H = ViewportHeight();
  const float T = (rowCount * p - H) * (1 - VerticalNormalizedPosition());
  return Floor3(row * p - margin) < Floor3(T) || Floor3(row * p + p + margin) > Floor3(T + H);
}

// Moves the row by at most one per call, toward the view, when less than the given fraction of it
// shows. With p = 100 and fraction 0.5, row 1 stays while T is 125 but becomes row 2 at T = 160.
int RectLayoutWidgets::RowInView(int row, int rowCount, float fraction) {
  const float p = Pitch(), H = ViewportHeight();
  const float T = (rowCount * p - H) * (1 - VerticalNormalizedPosition());
  if (Floor3(row * p + p - p * fraction) < Floor3(T)) return row + 1;
  if (Floor3(row * p + p * fraction) > Floor3(T + H)) return row - 1;
  return row;
}

void RectLayoutWidgets::OnScroll(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnScroll(eventData);
  m_lastScrollDelta = eventData.scrollDelta;
}

void RectLayoutWidgets::Start() {
  ScrollRect::Start();
  for (engine::ui::Scrollbar* bar : {VerticalScrollbar(), HorizontalScrollbar()}) {
    if (bar && !bar->GetComponent<ScrollbarSelectionRelease>()) bar->GetGameObject()->AddComponent<ScrollbarSelectionRelease>();
  }
}

void RectLayoutWidgets::Update() {
  ScrollRect::Update();
  // Compares the squared length, so the threshold is a delta of 0.00001; the flag then stays set
  // until ClearWheelScrolled.
  if (m_lastScrollDelta.x * m_lastScrollDelta.x + m_lastScrollDelta.y * m_lastScrollDelta.y >= 1e-10f) {
    m_wheelScrolled.SetValue(true);
    m_lastScrollDelta = {0, 0};
  }
}

void ScrollContentFitter::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_scrollSpeed", m_scrollSpeed);
  r.Field("m_items", m_items);
}

engine::ui::ScrollRect* ScrollContentFitter::View() {
  if (!m_view) m_view = GetComponent<engine::ui::ScrollRect>();
  return m_view.Get();
}

void ScrollContentFitter::Fit() {
  // A new scroller starts with no remembered size, so the extent is measured again after each fit.
  m_scroller = std::make_unique<ScrollRectScroller>(View());
  engine::ui::RectTransform* content = View() ? View()->Content() : nullptr;
  if (!content) return;
  // With both vertical anchors on the parent's top edge, the size delta's y is the height itself
  // and not a difference from the parent's height.
  content->SetAnchorMin({content->AnchorMin().x, 1});
  content->SetAnchorMax({content->AnchorMax().x, 1});
  float height = 0;
  for (const auto& item : m_items) {
    if (item) height += item->SizeDelta().y;
  }
  content->SetSizeDelta({content->SizeDelta().x, height});
}

void ScrollContentFitter::AddItems(const std::vector<engine::ui::RectTransform*>& items) {
  for (engine::ui::RectTransform* item : items) m_items.emplace_back(item);
  Fit();
}

void ScrollContentFitter::Scroll(float value) {
  if (!m_scroller) m_scroller = std::make_unique<ScrollRectScroller>(View());
  m_scroller->ScrollVertical(value * m_scrollSpeed);
}

void ScrollContentFitter::ResetToTop() {
  if (engine::ui::ScrollRect* view = View()) view->SetVerticalNormalizedPosition(1);
}

void ScrollPageSwitcher::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_fitterA", m_fitterA);
  r.Field("m_fitterB", m_fitterB);
  r.Field("m_contentParent", m_contentParent);
  r.Field("m_contentPrefab", m_contentPrefab);
  r.Field("m_pages", m_pages);
  r.Field("m_pageIndex", m_pageIndex);
  r.Field("m_previousEntry", m_previousEntry);
  r.Field("m_nextEntry", m_nextEntry);
  r.Field("m_backEntry", m_backEntry);
}

// Running past either end wraps to the other: with 3 pages, +1 from page 2 gives 0 and -1 from
// page 0 gives 2. The old page is hidden before the new one is shown, so a single page ends up
// visible.
void ScrollPageSwitcher::Step(int delta) {
  const int count = PageCount();
  if (count == 0) return;  // no pages: nothing to step
  int i = m_pageIndex + delta;
  if (i < 0) i = count - 1;
  if (m_pageIndex >= 0 && m_pageIndex < count && m_pages[static_cast<size_t>(m_pageIndex)]) {
    m_pages[static_cast<size_t>(m_pageIndex)]->SetActive(false);
  }
  if (i >= count) i = 0;
  if (m_pages[static_cast<size_t>(i)]) m_pages[static_cast<size_t>(i)]->SetActive(true);
  m_pageIndex = i;
}

void ScrollPageSwitcher::ScrollBoth(const engine::Vector2& axis) {
  for (ScrollContentFitter* fitter : {m_fitterA.Get(), m_fitterB.Get()}) {
    if (fitter && fitter->GetGameObject()->ActiveInHierarchy()) fitter->Scroll(axis.y);
  }
}

engine::Task<> ScrollPageSwitcher::PlayAsync(bool open, engine::CancellationToken token) {
  if (!m_built) {
    // Set before the load, so the content is built at most once, even if the load throws.
    m_built = true;
    if (!m_contentPrefab.empty()) {
      engine::Ref<engine::GameObject> prefab = engine::AssetDatabase::Load<engine::GameObject>(m_contentPrefab);
      engine::GameObject* content = engine::Instantiate(prefab.Get(), m_contentParent.Get());
      if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(content->GetTransform()); rect && m_fitterB) {
        m_fitterB->AddItems({rect});
      }
    }
  }
  if (open) {
    if (m_fitterB) m_fitterB->ResetToTop();
    if (m_fitterA) m_fitterA->ResetToTop();
  }
  co_await AnimatorTriggerHelper::SetTriggerAndWaitAsync(*m_animator, open, token);
}

}  // namespace game
