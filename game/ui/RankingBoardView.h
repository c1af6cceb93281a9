#pragma once
// The leaderboard list of the ranking windows: one page of rows per ranking category, the rows
// taken from the scene's RankingRowPoolHost, the player's row highlighted, a big score text and
// vertical scrolling.
//   RankingBoardView::Show (category, entries or null, score, own rank): the big score (clamped to
//     0..999999); the category's page is filled once from the entries (in their order, the row whose
//     rank is the own rank highlighted unless the category is the local ranking, 0) and reused, with
//     its first rows, by later shows until Clear; the page replaces the one shown before (which is
//     parked); the content is sized for the entries given (0 for none) and scrolled to the top. A
//     category outside the pages is ArgumentOutOfRangeException.
//   RankingBoardView::Clear: every page's rows go back to the pool (nothing before a Show).
//   RankingCategoryTabs::Select: shows the category's tab (and its parent), hides the last one's.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/services/ranking/RankingEntry.h"
#include "game/ui/RankingRows.h"
#include "game/ui/ScrollRectScroller.h"

namespace game {

class RankingBoardPage final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(RankingBoardPage)

  // Rents one row per entry under this page; true when the page now holds rows.
  bool Fill(const std::vector<RankingEntry>& entries, int32_t category, int32_t ownRank);
  // Returns the rows to the pool.
  void Clear();
  bool Filled() const noexcept { return m_filled; }
  const std::vector<engine::Ref<RankingRowView>>& Rows() const noexcept { return m_rows; }

 private:
  std::vector<engine::Ref<RankingRowView>> m_rows;
  bool m_filled = false;
};

class RankingBoardView final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(RankingBoardView)
  void Reflect(engine::Reflector& r) override;

  void Show(int32_t category, const std::vector<RankingEntry>* entries, int32_t score, int32_t ownRank);
  void Clear();
  // Scrolls by amount times the scroll speed (positive toward the top).
  void Scroll(float amount);
  // Sizes the content for n rows and scrolls to the top.
  void SetRowCount(int32_t n);

  int32_t CurrentPage() const noexcept { return m_currentPage; }
  bool Shown() const noexcept { return m_shown; }
  RankingBoardPage* Page(int index) const;
  int PageCount() const noexcept { return static_cast<int>(m_pages.size()); }
  engine::ui::Text* ScoreText() const { return m_scoreText.Get(); }
  engine::ui::ScrollRect* ScrollView() const { return m_scrollRect.Get(); }

  void SetParts(engine::ui::Text* scoreText, engine::ui::ScrollRect* scrollRect, engine::Transform* pageParent,
                std::vector<engine::Ref<RankingBoardPage>> pages);

 private:
  engine::Ref<engine::ui::Text> m_scoreText;
  engine::Ref<engine::ui::ScrollRect> m_scrollRect;
  float m_scrollSpeed = 0.5f;
  int32_t m_rowHeight = 40;
  engine::Ref<engine::Transform> m_pageParent;
  std::vector<engine::Ref<RankingBoardPage>> m_pages;
  std::unique_ptr<ScrollRectScroller> m_scroller;
  int32_t m_currentPage = 0;
  bool m_shown = false;
};

class RankingCategoryTabs final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(RankingCategoryTabs)
  void Reflect(engine::Reflector& r) override;

  // ArgumentOutOfRangeException for a category without a tab.
  void Select(int32_t category);
  int32_t Current() const noexcept { return m_current; }
  void SetTabs(std::vector<engine::Ref<engine::Component>> tabs) { m_tabs = std::move(tabs); }

 private:
  engine::Component& Tab(int32_t category) const;

  std::vector<engine::Ref<engine::Component>> m_tabs;
  int32_t m_current = 0;
};

}  // namespace game
