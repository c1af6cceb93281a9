/*
 * Runs one visit to the ranking board, from loading its window to releasing it. RunAsync
 * broadcasts the loaded view, which fills m_view through Receive, binds the entries Entry finds
 * there and starts a sequence that polls input until the flow stops. Submitted entries and polled
 * axes meet in PreviousCategory and NextCategory, which draw through ShowEntries and move the
 * cycler only once it agrees. m_entryView and m_scrollView borrow the loaded view, so they are set
 * after its loading and cleared before its release.
 */
#include "game/screens/RankingScreen.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/Sequencer.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/ModeSelectState.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {
namespace {

// A missing switch row counts as off.
bool ModeBEnabled() {
  const FeatureSwitchMaster* row = MasterDataStore::FeatureSwitchTable().FindById(ModeSelectState::ModeBSwitchId);
  if (!row) {
    engine::Log::Warning("RankingScreen: no feature switch '" + std::string(ModeSelectState::ModeBSwitchId) + "'; mode B counts as off");
    return false;
  }
  return row->enable();
}

}  // namespace

// A null manager and one without caches end the same way: dynamic_cast turns a null pointer into
// null, so both throw here.
IRankingCacheView& RankingScreen::Caches() const {
  auto* caches = dynamic_cast<IRankingCacheView*>(m_rankingManager);
  if (!caches) throw engine::NullReferenceException("RankingScreen: the ranking manager has no caches to read");
  return *caches;
}

// A reference may be the button component itself or a GameObject that carries one, so both casts
// are tried. Without a received view the reference is null, and null passes through to the result.
ButtonMenuItem* RankingScreen::Entry(int index) const {
  DualRankingBoardPanel* view = m_view.Get();
  engine::Object* reference = view ? view->Reference(index) : nullptr;
  if (auto* entry = dynamic_cast<ButtonMenuItem*>(reference)) return entry;
  auto* object = dynamic_cast<engine::GameObject*>(reference);
  return object ? object->GetComponent<ButtonMenuItem>() : nullptr;
}

// Needs a flow context with both mode results set, since all of them are dereferenced here.
RankingEntryViewPair RankingScreen::Page(int32_t category) const {
  IRankingCacheView& caches = Caches();
  const IFlowContext* context = Context();
  return RankingEntryViewPair(RankingEntryView::FromRecord(*context->ModeAResult(), caches, category),
                              RankingEntryView::FromRecord(*context->ModeBResult(), caches, category));
}

void RankingScreen::ShowFirstPage() {
  if (m_entryView) m_entryView->SetValue(Page(0));
}

bool RankingScreen::ShowEntries(int32_t category) {
  IRankingCacheView& caches = Caches();
  const IFlowContext* context = Context();
  // Both boards are checked before anything is drawn, so a refusal leaves the old page whole.
  if (!caches.HasNoFailedCategory(*context->ModeAResult())) return false;
  if (!caches.HasNoFailedCategory(*context->ModeBResult())) return false;
  if (m_entryView) m_entryView->SetValue(Page(category));
  return true;
}

void RankingScreen::PreviousCategory() {
  // Peeks, draws and only then moves, so a refused page leaves the cycler on the category still
  // shown. From category 0 the peek gives 3; if that is refused, the cycler stays on 0.
  if (!ShowEntries(static_cast<int32_t>(m_cycler.PeekPrevious()))) return;
  m_cycler.MovePrevious();
  SoundApi::PlaySoundCue(SoundCueNames::Switch);
}

void RankingScreen::NextCategory() {
  if (!ShowEntries(static_cast<int32_t>(m_cycler.PeekNext()))) return;
  m_cycler.MoveNext();
  SoundApi::PlaySoundCue(SoundCueNames::Switch);
}

engine::Task<> RankingScreen::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  const auto& keys = PlatformTextTables::FrontEnd();
  const std::string key = ModeBEnabled() ? keys.RankingViewKey : keys.RankingViewAltKey;
  LoadedView<DualRankingBoardPanel> loaded =
      co_await ScreenViewExtensions::LoadViewAsync<DualRankingBoardPanel>(key, AnchorTransform(), token);
  // Keeps an exception so that the clean-up below runs once for both endings, before it is thrown
  // on.
  std::exception_ptr failure;
  try {
    DualRankingBoardPanel* view = loaded.View.Get();
    if (!view) throw engine::NullReferenceException("RankingScreen: the ranking view has no DualRankingBoardPanel");
    m_cycler.Reset();
    m_entryView = view;
    ShowFirstPage();
    // Has to precede the Entry calls, which read the m_view this sets.
    Flow()->Broadcast<DualRankingBoardPanel>(view);
    SoundApi::PlaySoundCue(SoundCueNames::PanelOpen);
    co_await AwaitViewAsync(view, true, token);
    using Builder = MenuItemBuilder<RankingScreen*>;
    if (ButtonMenuItem* close = Entry(0)) {
      Builder::Begin(*close, this)
          .OnSubmit([](RankingScreen*) { SoundApi::PlaySoundCue(SoundCueNames::Select); })
          .OnSubmit([](RankingScreen* s) { s->Flow()->ChangeState<MainMenuState>(); });
    }
    if (ButtonMenuItem* back = Entry(3)) {
      Builder::Begin(*back, this)
          .OnSubmit([](RankingScreen*) { SoundApi::PlaySoundCue(SoundCueNames::Decide); })
          .OnSubmit([](RankingScreen* s) { s->Flow()->ChangeState<MainMenuState>(); });
    }
    if (ButtonMenuItem* previous = Entry(1)) {
      Builder::Begin(*previous, this).OnSubmit([](RankingScreen* s) { s->PreviousCategory(); });
    }
    if (ButtonMenuItem* next = Entry(2)) {
      Builder::Begin(*next, this).OnSubmit([](RankingScreen* s) { s->NextCategory(); });
    }
    m_scrollView = view;
    m_sender = MenuCommandSender::Create(view);
    // m_sender is already set here because both the Reselect step and the input handlers
    // dereference it.
    m_inputSequence = Sequencer::Delay(0.5f)
                          .AppendCallback<RankingScreen>(this, [](RankingScreen* s) { s->m_sender->Reselect(); })
                          .AppendWaitUntil<RankingScreen>(this, &RankingScreen::PollInput);
    co_await Flow()->WaitWhileRunningAsync(token);
    // Reached only when the wait ends normally; an exception skips the closing cue and animation.
    SoundApi::PlaySoundCue(SoundCueNames::PanelClose);
    co_await view->PlayAsync(false, token);
  } catch (...) {
    failure = std::current_exception();
  }
  // The sequence goes first, as its callbacks use m_sender and the view pointer cleared next.
  m_inputSequence.KillAndClear();
  m_sender.reset();
  m_entryView = nullptr;
  m_scrollView = nullptr;
  loaded.ReleaseView();
  if (failure) std::rethrow_exception(failure);
}

bool RankingScreen::PollInput(RankingScreen* screen) {
  // Without a context no input is bound in this call, but the stop test below still runs.
  if (const IFlowContext* context = screen->Context()) {
    InputBinder<RankingScreen*>::Create(context->GetActions(), screen)
        .WhileAxis2([](RankingScreen* s, float v) {
          if (s->m_scrollView) s->m_scrollView->Scroll(engine::Vector2(0.0f, v));
        })
        .OnButton3([](RankingScreen* s) { s->m_sender->Submit(); })
        .OnButton5([](RankingScreen* s) { s->m_sender->Submit(); })
        .OnButton4([](RankingScreen* s) {
          if (ButtonMenuItem* back = s->Entry(3)) back->Submit();
        })
        .OnAxis1Negative([](RankingScreen* s) { s->PreviousCategory(); })
        .OnAxis1Positive([](RankingScreen* s) { s->NextCategory(); });
  }
  RootFlow* flow = screen->Flow();
  return !flow || !flow->IsRunning();
}

}  // namespace game
