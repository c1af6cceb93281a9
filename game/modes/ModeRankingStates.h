#pragma once
// The ranking board of a mode's result sequence. Each run saves the progress, shows the mode's
// board window from its first page (category 0 with the play's result value, shown again whenever
// paging returns to index 0), pages through the four cycle categories (horizontal axis or the two
// arrow entries), scrolls (vertical axis, every frame it is held) and leaves for the mode's continue
// menu when the confirm entry is submitted (buttons 3, 4 and 5 submit it). Paging is refused
// silently while the ranking caches hold a failure for the board; the first page always shows.

#include <optional>
#include <string>

#include "engine/rx/Disposable.h"
#include "game/flow/RootFlow.h"
#include "game/modes/ModeContinueMenuStates.h"
#include "game/services/ranking/IRankingManager.h"
#include "game/services/ranking/RankingCategoryCycler.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/RankingWindows.h"
#include "game/ui/ViewInterfaces.h"

namespace game {

class IPlayResultSink;

class ModeRankingStateBase : public RootFlowState, public IFlowReceiver<IRankingManager>, public ScreenAnchor {
 public:
  void Receive(IRankingManager* manager) override { m_rankingManager = manager; }

  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // Shows one category's page; false (nothing shown) while the board is not ready.
  bool ShowEntries(RankingCategory category);
  // Category 0 with the play's result value, whatever the caches hold.
  void ShowFirstPage();
  // Page to the neighbouring category: shown first, then the index moves and the switch cue plays;
  // nothing at all when the page cannot be shown.
  void PreviousCategory();
  void NextCategory();
  // The per-frame input step; true once the flow no longer runs.
  static bool BindInput(ModeRankingStateBase* state);

  const RankingCategoryCycler& Cycler() const noexcept { return m_cycler; }

 protected:
  virtual std::string ViewKey() const = 0;
  virtual const IRankingBoard& Board() const = 0;
  virtual const IPlayResultSink& Result() const = 0;
  virtual void GoToContinueMenu() = 0;

 private:
  IRankingCacheView& Caches() const;

  RankingCategoryCycler m_cycler;
  IScrollableView* m_scrollView = nullptr;
  IValueView<RankingEntryView>* m_entryView = nullptr;
  std::optional<MenuCommandSender> m_sender;
  IRankingManager* m_rankingManager = nullptr;
  RankingBoardPanel* m_view = nullptr;
};

// Mode A's ranking board: mode A's result, leaderboards and continue menu.
class ModeARankingState final : public ModeRankingStateBase {
 protected:
  std::string ViewKey() const override;
  const IRankingBoard& Board() const override;
  const IPlayResultSink& Result() const override;
  void GoToContinueMenu() override { Flow()->ChangeState<ModeAContinueMenuState>(); }
};

// Mode B's ranking board.
class ModeBRankingState final : public ModeRankingStateBase {
 protected:
  std::string ViewKey() const override;
  const IRankingBoard& Board() const override;
  const IPlayResultSink& Result() const override;
  void GoToContinueMenu() override { Flow()->ChangeState<ModeBContinueMenuState>(); }
};

}  // namespace game
