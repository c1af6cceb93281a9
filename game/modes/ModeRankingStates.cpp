/*
 * Runs one visit to a ranking board, from loading its view to closing it. RunAsync loads the
 * panel, saves the progress, and wires the category index, the menu entries and the input step to
 * this state. Paging goes through ShowEntries first and moves the cycler only if that succeeds. An
 * observer on the cycler's index brings back the first page whenever the index becomes 0. The two
 * final classes only supply the view key, the result object and the next state.
 */
#include "game/modes/ModeRankingStates.h"

#include "engine/core/Exceptions.h"
#include "engine/rx/Sources.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/PlatformTextTables.h"

namespace game {

engine::Task<> ModeRankingStateBase::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  ViewRunGuard<RankingBoardPanel> run(
      co_await ScreenViewExtensions::LoadViewAsync<RankingBoardPanel>(ViewKey(), AnchorTransform(), token));
  RankingBoardPanel& view = run.Get();
  m_view = &view;
  // Declared after the run guard, so it is destroyed before it: the subscription ends and m_view
  // is null by the time the guard cleans up, whether the run returns, throws or is cancelled.
  struct Unsubscribe {
    engine::rx::DisposablePtr subscription;
    ModeRankingStateBase* state;
    ~Unsubscribe() {
      if (subscription) subscription->Dispose();
      state->m_view = nullptr;
    }
  } pages{nullptr, this};
  // Reset comes before the index is observed, so a board left on another category in an earlier
  // run starts at 0 again.
  m_cycler.Reset();
  SaveManager::Instance().Save();
  // Paging back to 0 writes the page twice: ShowEntries shows category 0 without the play's score,
  // then the index change makes this observer replace it with the page that carries the score.
  pages.subscription = engine::rx::ObserveEveryValueChanged<int>(view.GetGameObject(), [this] { return m_cycler.Index(); })
                           .Where([](const int& index) { return index == 0; })
                           .Subscribe([this](const int&) { ShowFirstPage(); });
  co_await AwaitViewAsync(&view, true, token);
  SoundApi::PlaySoundCue(SoundCueNames::Select);
  MenuItemBuilder<ModeRankingStateBase*>::Begin(ButtonEntry(view.MenuList(), 0), this)
      .OnSubmit([](ModeRankingStateBase*) { SoundApi::PlaySoundCue(SoundCueNames::Select); })
      .OnSubmit([](ModeRankingStateBase* s) { s->GoToContinueMenu(); });
  view.SetHandlers([this](MenuItem*) { PreviousCategory(); }, [this](MenuItem*) { NextCategory(); });
  m_scrollView = &view;
  m_sender = MenuCommandSender::Create(&view);
  // The sender must exist before this sequence is built, because both steps dereference m_sender
  // without a check.
  run.sequence = Sequencer::Call<ModeRankingStateBase>(this, [](ModeRankingStateBase* s) { s->m_sender->Reselect(); })
                     .AppendWaitUntil<ModeRankingStateBase>(this, &BindInput);
  co_await Flow()->WaitWhileRunningAsync(token);
  co_await view.PlayAsync(false, token);
}

IRankingCacheView& ModeRankingStateBase::Caches() const {
  // A cast from a null pointer gives null, so a manager that was never received and one without
  // the cache interface both end in the exception below.
  auto* caches = dynamic_cast<IRankingCacheView*>(m_rankingManager);
  if (!caches) throw engine::NullReferenceException("The ranking board needs the ranking manager's caches");
  return *caches;
}

bool ModeRankingStateBase::ShowEntries(RankingCategory category) {
  IRankingCacheView& caches = Caches();
  if (!caches.HasNoFailedCategory(Board())) return false;
  // The view is set by ShowFirstPage; with none set yet, nothing is written but the call still
  // returns true.
  if (m_entryView) m_entryView->SetValue(RankingEntryView::FromRecord(Board(), caches, static_cast<int32_t>(category)));
  return true;
}

void ModeRankingStateBase::ShowFirstPage() {
  // m_view is null outside a run, which makes a late call do nothing.
  m_entryView = m_view;
  if (!m_entryView) return;
  m_entryView->SetValue(RankingEntryView::FromRecordWithScore(Board(), Caches(), 0, Result().GetScore()));
}

void ModeRankingStateBase::PreviousCategory() {
  // Peeking leaves the cycler untouched, so a refused page keeps the index in step with what is on
  // screen.
  if (!ShowEntries(m_cycler.PeekPrevious())) return;
  m_cycler.MovePrevious();
  SoundApi::PlaySoundCue(SoundCueNames::Switch);
}

void ModeRankingStateBase::NextCategory() {
  if (!ShowEntries(m_cycler.PeekNext())) return;
  m_cycler.MoveNext();
  SoundApi::PlaySoundCue(SoundCueNames::Switch);
}

bool ModeRankingStateBase::BindInput(ModeRankingStateBase* s) {
  using Binder = InputBinder<ModeRankingStateBase*>;
  const auto submit = [](ModeRankingStateBase* t) { MenuViewExtensions::Submit(t->m_sender->View()); };
  Binder::Create(s->Context()->GetActions(), s)
      .WhileAxis2([](ModeRankingStateBase* t, float v) { t->m_scrollView->Scroll(engine::Vector2(0.0f, v)); })
      .OnButton3(submit)
      .OnButton5(submit)
      .OnButton4(submit)
      .OnAxis1Negative([](ModeRankingStateBase* t) { t->PreviousCategory(); })
      .OnAxis1Positive([](ModeRankingStateBase* t) { t->NextCategory(); });
  return !s->Flow()->IsRunning();
}

std::string ModeARankingState::ViewKey() const { return PlatformTextTables::ModeA().ModeARankingBoardViewKey; }
// Board and Result return the same object through two interfaces, so the entries and the score
// belong to one play.
const IRankingBoard& ModeARankingState::Board() const { return *Context()->ModeAResult(); }
const IPlayResultSink& ModeARankingState::Result() const { return *Context()->ModeAResult(); }

std::string ModeBRankingState::ViewKey() const { return PlatformTextTables::ModeB().ModeBRankingBoardViewKey; }
const IRankingBoard& ModeBRankingState::Board() const { return *Context()->ModeBResult(); }
const IPlayResultSink& ModeBRankingState::Result() const { return *Context()->ModeBResult(); }

}  // namespace game
