#pragma once
// RankingResultState<TBoard>: shows, after an upload that improved the player's score, the new rank
// of each improved category (the result window, one entry), plays the ranking result cues and
// leaves for TBoard on either confirm button or on the entry's own submit. The vertical axis only
// re-selects the single entry with the switch cue.

#include <optional>
#include <vector>

#include "game/audio/SoundCueNames.h"
#include "game/flow/RootFlow.h"
#include "game/framework/Sequencer.h"
#include "game/audio/SoundApi.h"
#include "game/modes/ModeStateSupport.h"
#include "game/modes/RankingCategoryResult.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/MenuPages.h"
#include "game/ui/PlatformTextTables.h"

namespace game {

template <class TBoard>
class RankingResultState final : public RootFlowState,
                                 public ScreenAnchor,
                                 public IFlowReceiver<std::vector<RankingCategoryResult>> {
 public:
  void Receive(std::vector<RankingCategoryResult>* results) override { m_results = results ? *results : std::vector<RankingCategoryResult>{}; }

  engine::Task<> RunAsync(engine::CancellationToken token) override {
    this->Flow()->LogState("run");
    ViewRunGuard<MenuPageB> run(co_await ScreenViewExtensions::LoadViewAsync<MenuPageB>(
        PlatformTextTables::Session().ResultViewKey, AnchorTransform(), token));
    MenuPageB& view = run.Get();
    m_sender = MenuCommandSender::CreateWithCount(&view, 1);
    view.SetValue(RankingResultRecords(m_results));
    co_await AwaitViewAsync(&view, true, token);
    SoundApi::PlaySoundCue(SoundCueNames::ScreenCueB);
    SoundApi::PlaySecondaryCue(SoundCueNames::ScreenCueA);
    run.sequence = Sequencer::Call<RankingResultState>(this, [](RankingResultState* s) { s->m_sender->Reselect(); })
                       .template AppendWaitUntil<RankingResultState>(this, &PollInput);
    view.AddListener([this](MenuItem*) { GoToBoard(); });
    co_await Flow()->WaitWhileRunningAsync(token);
    SoundApi::PlaySoundCue(SoundCueNames::Decide);
    co_await view.PlayAsync(false, token);
  }

  // The per-frame input step; true once the flow no longer runs.
  static bool PollInput(RankingResultState* s) {
    using Handlers = InputActionHandlers<RankingResultState*>;
    const InputActionSet& actions = s->Context()->GetActions();
    Handlers::TryAxis2(
        actions, s, [](RankingResultState*, float) { SoundApi::PlaySoundCue(SoundCueNames::Switch); },
        [](RankingResultState* t, float) { t->m_sender->SelectPrevious(); },
        [](RankingResultState* t, float) { t->m_sender->SelectNext(); });
    const auto confirm = [](RankingResultState* t) {
      t->m_sender->Submit();
      t->GoToBoard();
    };
    Handlers::TryButton5(actions, s, confirm);
    Handlers::TryButton3(actions, s, confirm);
    return !s->Flow()->IsRunning();
  }

  void GoToBoard() { Flow()->template ChangeState<TBoard>(); }

  const std::vector<RankingCategoryResult>& Results() const noexcept { return m_results; }

 private:
  std::optional<MenuCommandSender> m_sender;
  std::vector<RankingCategoryResult> m_results;
};

}  // namespace game
