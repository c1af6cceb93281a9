#pragma once
// Scroll and layout widgets on the engine's scroll view.
//   RectLayoutWidgets: a scroll view over a grid of cells that keeps a row in view. Row pitch p = cell
//   height + 2 x vertical spacing; H = viewport height; rows in view g = floor(H / p); for n rows the
//   range R = n p - H; for the vertical position y the view's top T = R (1 - y) and bottom B = T + H,
//   measured down from the content's top; comparisons after rounding down to three decimals. With R
//   or p not above 0 nothing scrolls. A wheel scroll sets WheelScrolled; a click on one of its scroll
//   bars clears the interface selection when that bar holds it.
//   ScrollContentFitter: hangs a vertical scroll view's content from the top, sized to the summed
//   heights of its items, and scrolls it by an input (ScrollRectScroller).
//   ScrollPageSwitcher: one page of a list shown at a time, two fitters, an open and close animation;
//   the content prefab is placed into FitterB on the first PlayAsync; it scrolls as IScrollableView
//   (both fitters by the input's y) and holds the previous-page, next-page and back entries.

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/IAnimatedView.h"
#include "game/ui/ScrollRectScroller.h"
#include "game/ui/ViewInterfaces.h"

namespace game {

class RectLayoutWidgets final : public engine::ui::ScrollRect {
 public:
  ENGINE_TYPE_NAME(RectLayoutWidgets)
  void Reflect(engine::Reflector& r) override;

  // The position that brings row a of n into view from the current position y, or none when it
  // stays (a row already in view, or no range: R <= 0 or p <= 0).
  static std::optional<float> RowPosition(int a, int n, float pitch, float viewport, float y);
  static float Floor3(float v);

  float ScrollToRow(int row, int rowCount);
  float ScrollToRowFromTop(int row, int rowCount);
  bool IsRowOutOfView(int row, int rowCount, float margin);
  int RowInView(int row, int rowCount, float fraction);
  float Pitch() const;
  float ViewportHeight();
  engine::ui::GridLayoutGroup* Grid() const { return m_grid.Get(); }
  void SetGrid(engine::ui::GridLayoutGroup* grid) { m_grid = grid; }
  engine::rx::ReactiveProperty<bool>& WheelScrolled() noexcept { return m_wheelScrolled; }
  void ClearWheelScrolled() { m_wheelScrolled.SetValue(false); }

  void OnScroll(engine::ui::PointerEventData& eventData) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::ui::GridLayoutGroup> m_grid;
  engine::Vector2 m_lastScrollDelta{};
  engine::rx::ReactiveProperty<bool> m_wheelScrolled{false};
};

class ScrollContentFitter final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(ScrollContentFitter)
  void Reflect(engine::Reflector& r) override;

  void Fit();
  void AddItems(const std::vector<engine::ui::RectTransform*>& items);
  void Scroll(float value);
  void ResetToTop();
  engine::ui::ScrollRect* View();
  float ScrollSpeed() const noexcept { return m_scrollSpeed; }

 protected:
  void Start() override { Fit(); }

 private:
  float m_scrollSpeed = 1.0f;
  std::vector<engine::Ref<engine::ui::RectTransform>> m_items;
  engine::Ref<engine::ui::ScrollRect> m_view;
  std::unique_ptr<ScrollRectScroller> m_scroller;
};

class ScrollPageSwitcher final : public engine::MonoBehaviour, public IAnimatedView, public IScrollableView {
 public:
  ENGINE_TYPE_NAME(ScrollPageSwitcher)
  void Reflect(engine::Reflector& r) override;

  void Step(int delta);
  void ScrollBoth(const engine::Vector2& axis);
  void Scroll(const engine::Vector2& input) override { ScrollBoth(input); }
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;

  int PageIndex() const noexcept { return m_pageIndex; }
  int PageCount() const noexcept { return static_cast<int>(m_pages.size()); }
  bool Built() const noexcept { return m_built; }
  ButtonMenuItem* PreviousEntry() const { return m_previousEntry.Get(); }
  ButtonMenuItem* NextEntry() const { return m_nextEntry.Get(); }
  ButtonMenuItem* BackEntry() const { return m_backEntry.Get(); }
  void SetPages(std::vector<engine::Ref<engine::GameObject>> pages) { m_pages = std::move(pages); }

 private:
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<ScrollContentFitter> m_fitterA;
  engine::Ref<ScrollContentFitter> m_fitterB;
  engine::Ref<engine::Transform> m_contentParent;
  std::string m_contentPrefab;  // prefab key
  std::vector<engine::Ref<engine::GameObject>> m_pages;
  int m_pageIndex = 0;
  bool m_built = false;
  engine::Ref<ButtonMenuItem> m_previousEntry, m_nextEntry, m_backEntry;
};

}  // namespace game
