/*
 * Presents the outcome of a play and moves the flow on. Each RunAsync takes its mode's result from
 * the context and ends up in PresentResultAsync, whose template argument fixes the next state at
 * compile time. The two reporting states share ReportAndPresentAsync, while the time-up state
 * calls the presentation directly. All of them lift the fade panel afterwards.
 */
#include "game/modes/ModeResultStates.h"

#include "game/audio/SoundCueNames.h"
#include "game/audio/SoundApi.h"
#include "game/services/achievements/AchievementManager.h"

namespace game {

// Shared by all result states, since the static belongs to the function and not to an instance.
ResultPhaseMessage& ResultStateBase::ResultPhase() {
  static ResultPhaseMessage message;
  return message;
}

template <class TRanking>
engine::Task<> ResultStateBase::ReportAndPresentAsync(IPlayResultSink& result, float seconds, engine::CancellationToken token) {
  const int32_t value = result.GetScore();
  AchievementManager* achievements = AchievementManager::Instance();
  if (achievements) {
    if (!achievements->ReportResultValueB().IsEmpty()) achievements->ReportResultValueB().Invoke(value);
    if (!achievements->ReportResultValueA().IsEmpty()) achievements->ReportResultValueA().Invoke(value);
  }
  // This code holds only during the presentation, which sets the band code of the result value
  // once the flow stops.
  StageEventMessage::Instance().SetValue(9);
  SoundApi::PlaySoundCue(SoundCueNames::ResultCueB);
  SoundApi::PlaySecondaryCue(SoundCueNames::ResultCueA);
  using Submit = RankingSubmitState<TRanking>;
  if (achievements && !achievements->RecentUnlocks().empty()) {
    // Marked before the presentation starts, because the change to the selection screen is
    // requested from inside it.
    SelectionScreen<Submit>::MarkRequested();
    co_await PresentResultAsync<SelectionScreen<Submit>>(m_resultView.Get(), token, result, seconds, *this, m_panel);
  } else {
    co_await PresentResultAsync<Submit>(m_resultView.Get(), token, result, seconds, *this, m_panel);
  }
  // Reached only when the presentation completes; a failure or cancellation leaves through the
  // await above and skips the hide.
  if (m_panel) co_await m_panel->HideAsync(0);
}

engine::Task<> ModeAResultState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  ModeAPlayResult& result = *Context()->ModeAResult();
  co_await ReportAndPresentAsync<ModeARankingState>(result, result.Parameters()->ValueD(), token);
}

engine::Task<> ModeBResultState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  ModeBPlayResult& result = *Context()->ModeBResult();
  co_await ReportAndPresentAsync<ModeBRankingState>(result, result.Parameters()->ValueD(), token);
}

engine::Task<> ModeBAltResultState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  SoundApi::PlaySoundCue(SoundCueNames::ScreenCueC);
  ModeBPlayResult& result = *Context()->ModeBResult();
  // The time-up view is passed as the result view, and the ranking submission is the only next
  // state.
  co_await ModeAResultState::PresentResultAsync<RankingSubmitState<ModeBRankingState>>(
      m_altResultView.Get(), token, result, result.Parameters()->ValueD(), *this, m_panel);
  if (m_panel) co_await m_panel->HideAsync(0);
}

}  // namespace game
