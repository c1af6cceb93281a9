#pragma once
// RankingScreen: the front end's ranking board. It shows both modes' cached rankings together, one
// page per ranking category (the same category for both boards), pages through the four categories
// with wrap-around, scrolls the page and leaves to the main menu. It calls no leaderboard operation:
// it shows what the ranking manager has cached. Paging is refused (no page change, no cue) while
// either board's cached results hold a failure; the first page is shown whatever they hold.
//
// The view is the two-board ranking window (DualRankingBoardPanel), loaded by the mode-B switch: the
// main key when the switch is on, the other key when it is off or missing (a missing row is logged).
// Its entries are the window's first four references, in order close, previous, next, back (a
// reference that is no button entry is left unbound). Input, from half a second after the open:
// vertical held scrolls; confirm and the second confirm submit the selected entry; cancel submits the
// back entry whatever is selected; left and right page. Each visit starts on category 0.

#include <optional>

#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/SequenceHandle.h"
#include "game/services/ranking/IRankingManager.h"
#include "game/services/ranking/RankingCategoryCycler.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/RankingWindows.h"

namespace game {

class RankingScreen final : public RootFlowState,
                            public ScreenAnchor,
                            public IFlowReceiver<IRankingManager>,
                            public IFlowReceiver<DualRankingBoardPanel> {
 public:
  using ScreenAnchor::Receive;
  void Receive(IRankingManager* value) override { m_rankingManager = value; }
  void Receive(DualRankingBoardPanel* value) override { m_view = value; }

  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // Category 0 for both boards, without the readiness check.
  void ShowFirstPage();
  // One category's page; false (nothing shown) when either board is not ready.
  bool ShowEntries(int32_t category);
  void PreviousCategory();
  void NextCategory();

  const RankingCategoryCycler& Cycler() const noexcept { return m_cycler; }
  // The loaded view's entry in the order close (0), previous, next, back (3); null when absent.
  ButtonMenuItem* Entry(int index) const;

 private:
  static bool PollInput(RankingScreen* screen);
  IRankingCacheView& Caches() const;
  RankingEntryViewPair Page(int32_t category) const;

  RankingCategoryCycler m_cycler;
  IScrollableView* m_scrollView = nullptr;
  IValueView<RankingEntryViewPair>* m_entryView = nullptr;
  std::optional<MenuCommandSender> m_sender;
  IRankingManager* m_rankingManager = nullptr;
  engine::Ref<DualRankingBoardPanel> m_view;
  SequenceHandle m_inputSequence;
};

}  // namespace game
