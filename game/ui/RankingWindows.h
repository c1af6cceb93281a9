#pragma once
// The ranking windows and the values that feed them.
//   RankingEntryView: what one leaderboard page shows, read from the ranking manager's caches:
//     Valid (no category of the board failed in either cache), the category, its cached top entries
//     (none when not fetched or failed), the player's name, the score for the big text and the
//     cached own entry (the default entry, rank 0 score 0 extra 0, when it failed or none came).
//     FromRecordWithScore shows the given score (a play's) instead of the own entry's.
//   RankingBoardPanel: the window with one board (the modes' ranking-board states), with two
//     buttons whose handlers the screen sets. DualRankingBoardPanel: two boards side by side (the
//     front end's ranking screen); the tabs and the content follow the first board; the second
//     board may be absent. Both hide their content for a value that is not valid but still fill
//     the tabs, the own row and the board. Opening resets the menu, then plays the show animation;
//     closing plays the hide animation, then clears the boards (their rows go back to the pool).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/ranking/IRankingBoard.h"
#include "game/services/ranking/IRankingCacheView.h"
#include "game/services/ranking/RankingEntry.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/MenuItem.h"
#include "game/ui/RankingBoardView.h"
#include "game/ui/ViewInterfaces.h"

namespace game {

struct RankingEntryView {
  bool Valid = false;
  int32_t Category = 0;
  std::optional<std::vector<RankingEntry>> TopEntries;
  std::string PlayerName;
  int32_t ShownScore = 0;
  int32_t OwnScore = 0;
  int32_t OwnRank = 0;
  int32_t OwnExtra = 0;

  static RankingEntryView FromRecord(const IRankingBoard& board, IRankingCacheView& caches, int32_t category);
  static RankingEntryView FromRecordWithScore(const IRankingBoard& board, IRankingCacheView& caches, int32_t category, int32_t score);
  // The entries for RankingBoardView::Show (null when none).
  const std::vector<RankingEntry>* Entries() const noexcept { return TopEntries ? &*TopEntries : nullptr; }
};

class RankingEntryViewPair {
 public:
  RankingEntryViewPair() = default;
  RankingEntryViewPair(RankingEntryView first, RankingEntryView second) : m_first(std::move(first)), m_second(std::move(second)) {}
  const RankingEntryView& First() const noexcept { return m_first; }
  const RankingEntryView& Second() const noexcept { return m_second; }

 private:
  RankingEntryView m_first;
  RankingEntryView m_second;
};

// The parts both windows share.
class RankingWindowBase : public MenuPanelBase, public IScrollableView {
 public:
  void Reflect(engine::Reflector& r) override;
  RankingCategoryTabs* Tabs() const { return m_tabs.Get(); }
  RankingBoardView* Board() const { return m_board.Get(); }
  RankingOwnEntryView* OwnEntry() const { return m_ownEntry.Get(); }
  engine::GameObject* Content() const { return m_content.Get(); }
  void SetParts(RankingCategoryTabs* tabs, RankingBoardView* board, RankingOwnEntryView* ownEntry, engine::GameObject* content);

 protected:
  // Shows one value's own row (with ownScore) and board.
  static void ShowOn(RankingBoardView& board, RankingOwnEntryView& own, const RankingEntryView& value, int32_t ownScore);

  engine::Ref<RankingCategoryTabs> m_tabs;
  engine::Ref<RankingBoardView> m_board;
  engine::Ref<RankingOwnEntryView> m_ownEntry;
  engine::Ref<engine::GameObject> m_content;
};

class RankingBoardPanel final : public RankingWindowBase, public IValueView<RankingEntryView> {
 public:
  ENGINE_TYPE_NAME(RankingBoardPanel)
  void Reflect(engine::Reflector& r) override;

  // Replaces the submit listeners of the two buttons.
  void SetHandlers(MenuItem::Listener a, MenuItem::Listener b);
  void Scroll(const engine::Vector2& input) override;
  void SetValue(const RankingEntryView& value) override;
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  void SetButtons(MenuItem* a, MenuItem* b);

 private:
  engine::Ref<MenuItem> m_buttonA;
  engine::Ref<MenuItem> m_buttonB;
};

class DualRankingBoardPanel final : public RankingWindowBase, public IValueView<RankingEntryViewPair> {
 public:
  ENGINE_TYPE_NAME(DualRankingBoardPanel)
  void Reflect(engine::Reflector& r) override;

  void Scroll(const engine::Vector2& input) override;
  void SetValue(const RankingEntryViewPair& value) override;
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  RankingBoardView* SecondBoard() const { return m_secondBoard.Get(); }
  RankingOwnEntryView* SecondOwnEntry() const { return m_secondOwnEntry.Get(); }
  void SetSecond(RankingBoardView* board, RankingOwnEntryView* ownEntry);

 private:
  engine::Ref<RankingBoardView> m_secondBoard;
  engine::Ref<RankingOwnEntryView> m_secondOwnEntry;
};

}  // namespace game
