/*
 * Shows one ranking page at a time inside a scroll view. Show fills the category's page with
 * pooled rows if it has none, parks the previous page, attaches the new one and resizes the
 * content; Clear later gives the rows of all pages back. The tabs keep a current category of their
 * own and are switched separately from the board.
 */
#include "game/ui/RankingBoardView.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

RankingRowPoolHost& Host() {
  RankingRowPoolHost* host = RankingRowPoolHost::Instance();
  if (!host) throw engine::NullReferenceException("RankingBoardView: no RankingRowPoolHost in the scene");
  return *host;
}

}  // namespace

// Emptying the list here does not return rows to the pool, so a page that holds rows must be
// cleared first; Show ensures this by testing Filled.
bool RankingBoardPage::Fill(const std::vector<RankingEntry>& entries, int32_t category, int32_t ownRank) {
  m_rows.clear();
  RankingRowPoolHost& host = Host();
  for (const RankingEntry& entry : entries) {
    RankingRowView* row = host.Rent();
    row->Set(entry.Name, entry.Rank, entry.Score, category != 0 && entry.Rank == ownRank, entry.Extra);
    row->GetTransform()->SetParent(GetTransform(), false);
    m_rows.emplace_back(row);
  }
  m_filled = !m_rows.empty();
  return m_filled;
}

void RankingBoardPage::Clear() {
  if (m_rows.empty()) return;
  RankingRowPoolHost& host = Host();
  for (const engine::Ref<RankingRowView>& row : m_rows) {
    if (row) host.Return(row.Get());
  }
  m_rows.clear();
  m_filled = false;
}

void RankingBoardView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_scoreText", m_scoreText);
  r.Field("m_scrollRect", m_scrollRect);
  r.Field("m_scrollSpeed", m_scrollSpeed);
  r.Field("m_rowHeight", m_rowHeight);
  r.Field("m_pageParent", m_pageParent);
  r.Field("m_pages", m_pages);
}

void RankingBoardView::SetParts(engine::ui::Text* scoreText, engine::ui::ScrollRect* scrollRect, engine::Transform* pageParent,
                                std::vector<engine::Ref<RankingBoardPage>> pages) {
  m_scoreText = scoreText;
  m_scrollRect = scrollRect;
  m_pageParent = pageParent;
  m_pages = std::move(pages);
}

RankingBoardPage* RankingBoardView::Page(int index) const {
  if (index < 0 || index >= PageCount()) throw engine::ArgumentOutOfRangeException("RankingBoardView: no page for category " + std::to_string(index));
  return m_pages[static_cast<size_t>(index)].Get();
}

void RankingBoardView::Show(int32_t category, const std::vector<RankingEntry>* entries, int32_t score, int32_t ownRank) {
  // Set before anything can throw, so that a Clear after a failed Show still returns the rows
  // already on the pages.
  m_shown = true;
  // The clamped score stays below 2^24, so the conversion to float is exact.
  m_scoreText->SetText("{0}", static_cast<float>(std::clamp(score, 0, 999999)));
  RankingBoardPage* page = Page(category);
  if (!page) throw engine::NullReferenceException("RankingBoardView: the page of a category is missing");
  int32_t n = 0;
  if (entries && !entries->empty()) {
    n = static_cast<int32_t>(entries->size());
    if (!page->Filled()) page->Fill(*entries, category, ownRank);
  }
  RankingBoardPage* previous = Page(m_currentPage);
  // Parking comes before attaching because both can be the same page: showing category 2 twice
  // parks it and then brings it back, whereas the reverse order would leave it hidden.
  if (previous) Host().Park(previous->GetTransform());
  page->GetTransform()->SetParent(m_pageParent.Get(), false);
  SetRowCount(n);
  m_currentPage = category;
}

void RankingBoardView::SetRowCount(int32_t n) {
  auto* content = m_scrollRect->Content();
  if (!content) throw engine::NullReferenceException("RankingBoardView: the scroll view has no content");
  content->SetAnchorMin({content->AnchorMin().x, 1});
  content->SetAnchorMax({content->AnchorMax().x, 1});
  // Both anchors sit at the top edge, so the size delta is the full height: 25 rows of 40 make
  // 1000.
  content->SetSizeDelta({content->SizeDelta().x, static_cast<float>(n) * static_cast<float>(m_rowHeight)});
  m_scrollRect->SetVerticalNormalizedPosition(1);
}

void RankingBoardView::Clear() {
  if (!m_shown) return;
  m_shown = false;
  for (const engine::Ref<RankingBoardPage>& page : m_pages) {
    if (page) page->Clear();
  }
}

void RankingBoardView::Scroll(float amount) {
  // The scroller is built from the scroll rect held at the first scroll and then kept, so SetParts
  // belongs before it.
  if (!m_scroller) m_scroller = std::make_unique<ScrollRectScroller>(m_scrollRect.Get());
  m_scroller->ScrollVertical(amount * m_scrollSpeed);
}

void RankingCategoryTabs::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_tabs", m_tabs);
}

engine::Component& RankingCategoryTabs::Tab(int32_t category) const {
  if (category < 0 || category >= static_cast<int32_t>(m_tabs.size())) {
    throw engine::ArgumentOutOfRangeException("RankingCategoryTabs: no tab for category " + std::to_string(category));
  }
  engine::Component* tab = m_tabs[static_cast<size_t>(category)].Get();
  if (!tab) throw engine::NullReferenceException("RankingCategoryTabs: a tab is missing");
  return *tab;
}

void RankingCategoryTabs::Select(int32_t category) {
  // Both tabs are looked up before anything changes, so a bad category throws with the old tab
  // still shown.
  engine::Component& current = Tab(m_current);
  engine::Component& next = Tab(category);
  current.GetGameObject()->SetActive(false);
  next.GetGameObject()->SetActive(true);
  // Hiding comes before showing, so reselecting the current tab, or moving between tabs with a
  // common parent, ends with that parent active.
  if (engine::Transform* parent = current.GetTransform()->Parent()) parent->GetGameObject()->SetActive(false);
  if (engine::Transform* parent = next.GetTransform()->Parent()) parent->GetGameObject()->SetActive(true);
  m_current = category;
}

}  // namespace game
