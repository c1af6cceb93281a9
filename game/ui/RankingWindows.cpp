/*
 * Carries cached ranking data into the widgets of two ranking windows. FromRecord gathers a
 * board's entries, the player's own record and a validity flag into one value; SetValue then
 * selects the tab, shows or hides the content and passes the value through ShowOn to the own-entry
 * row and the board. PlayAsync resets the menu when a window opens and gives the rows back when it
 * closes.
 */
#include "game/ui/RankingWindows.h"

#include "engine/core/Reflector.h"
#include "game/presentation/AnimatorTriggerHelper.h"

namespace game {

RankingEntryView RankingEntryView::FromRecord(const IRankingBoard& board, IRankingCacheView& caches, int32_t category) {
  RankingEntryView view;
  // Validity is asked of the board as a whole, not of this category alone.
  view.Valid = caches.HasNoFailedCategory(board);
  view.Category = category;
  view.TopEntries = caches.TopEntriesCaches().GetOrCreate(board).Get(category).Entries();
  view.PlayerName = caches.GetPlayerName();
  const RankingEntry& own = caches.OwnEntryCaches().GetOrCreate(board).Get(category).Entry();
  view.ShownScore = own.Score;
  view.OwnScore = own.Score;
  view.OwnRank = own.Rank;
  view.OwnExtra = own.Extra;
  return view;
}

RankingEntryView RankingEntryView::FromRecordWithScore(const IRankingBoard& board, IRankingCacheView& caches, int32_t category,
                                                       int32_t score) {
  RankingEntryView view = FromRecord(board, caches, category);
  // The own record keeps its score: with a record of 500 and a score of 320, ShownScore is 320 and
  // OwnScore stays 500. RankingBoardPanel then shows 320 large and 500 in the own row, while
  // DualRankingBoardPanel shows 320 in both.
  view.ShownScore = score;
  return view;
}

void RankingWindowBase::Reflect(engine::Reflector& r) {
  MenuPanelBase::Reflect(r);
  r.Field("m_tabs", m_tabs);
  r.Field("m_board", m_board);
  r.Field("m_ownEntry", m_ownEntry);
  r.Field("m_content", m_content);
}

void RankingWindowBase::SetParts(RankingCategoryTabs* tabs, RankingBoardView* board, RankingOwnEntryView* ownEntry,
                                 engine::GameObject* content) {
  m_tabs = tabs;
  m_board = board;
  m_ownEntry = ownEntry;
  m_content = content;
}

void RankingWindowBase::ShowOn(RankingBoardView& board, RankingOwnEntryView& own, const RankingEntryView& value, int32_t ownScore) {
  own.SetEntry(value.PlayerName, value.OwnRank, ownScore, value.OwnExtra);
  own.SetVisibleForCategory(value.Category);
  board.Show(value.Category, value.Entries(), value.ShownScore, value.OwnRank);
}

void RankingBoardPanel::Reflect(engine::Reflector& r) {
  RankingWindowBase::Reflect(r);
  r.Field("m_buttonA", m_buttonA);
  r.Field("m_buttonB", m_buttonB);
}

void RankingBoardPanel::SetButtons(MenuItem* a, MenuItem* b) {
  m_buttonA = a;
  m_buttonB = b;
}

void RankingBoardPanel::SetHandlers(MenuItem::Listener a, MenuItem::Listener b) {
  m_buttonA->ReplaceListener(std::move(a));
  m_buttonB->ReplaceListener(std::move(b));
}

void RankingBoardPanel::Scroll(const engine::Vector2& input) { m_board->Scroll(input.y); }

void RankingBoardPanel::SetValue(const RankingEntryView& value) {
  // Comes first so that a category without a tab throws before the window changes.
  m_tabs->Select(value.Category);
  m_content->SetActive(value.Valid);
  ShowOn(*m_board, *m_ownEntry, value, value.OwnScore);
}

engine::Task<> RankingBoardPanel::PlayAsync(bool open, engine::CancellationToken token) {
  if (open) {
    m_menu->Reset();
    co_await WaitAsync(true, token);
  } else {
    co_await WaitAsync(false, token);
    // The rows stay in place until the closing wait has ended. Clearing also lets the next
    // SetValue fill the pages with fresh entries, since a filled page is not filled again.
    m_board->Clear();
  }
}

void DualRankingBoardPanel::Reflect(engine::Reflector& r) {
  RankingWindowBase::Reflect(r);
  r.Field("m_secondBoard", m_secondBoard);
  r.Field("m_secondOwnEntry", m_secondOwnEntry);
}

void DualRankingBoardPanel::SetSecond(RankingBoardView* board, RankingOwnEntryView* ownEntry) {
  m_secondBoard = board;
  m_secondOwnEntry = ownEntry;
}

void DualRankingBoardPanel::Scroll(const engine::Vector2& input) {
  m_board->Scroll(input.y);
  if (m_secondBoard) m_secondBoard->Scroll(input.y);
}

void DualRankingBoardPanel::SetValue(const RankingEntryViewPair& value) {
  const RankingEntryView& a = value.First();
  const RankingEntryView& b = value.Second();
  m_tabs->Select(a.Category);
  // One content object serves both values, so either being invalid hides it. The tab follows the
  // first value alone.
  m_content->SetActive(a.Valid && b.Valid);
  ShowOn(*m_board, *m_ownEntry, a, a.ShownScore);
  // The second board is optional, but once set it needs its own-entry row as well.
  if (m_secondBoard) ShowOn(*m_secondBoard, *m_secondOwnEntry, b, b.ShownScore);
}

engine::Task<> DualRankingBoardPanel::PlayAsync(bool open, engine::CancellationToken token) {
  if (open) {
    m_menu->Reset();
    co_await WaitAsync(true, token);
  } else {
    co_await WaitAsync(false, token);
    m_board->Clear();
    if (m_secondBoard) m_secondBoard->Clear();
  }
}

}  // namespace game
