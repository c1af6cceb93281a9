/*
 * Shows a page with two choices and turns the answer into a front-end result or a return to the
 * main menu. Answers arrive through the polled input or the page's own entries and end in Confirm
 * or Cancel, whose flow change stops the poll and the wait in RunAsync. RunAsync holds the page
 * for the visit while m_sender acts as the cursor on it, so the sender is built after the load and
 * emptied before the release.
 */
#include "game/screens/QuitConfirmState.h"

#include "engine/core/Exceptions.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/Sequencer.h"
#include "game/screens/MainMenuState.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuPages.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

void QuitConfirmState::Confirm() {
  if (m_sink) m_sink->SetResult(3);
  Flow()->Finish();
}

void QuitConfirmState::Cancel() {
  // Position 1 is the cancel entry, so the cursor shows the answer given even if it stood on 0.
  m_sender.Select(1);
  SoundApi::PlaySoundCue(SoundCueNames::Decide);
  Flow()->ChangeState<MainMenuState>();
}

engine::Task<> QuitConfirmState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  LoadedView<MenuPageC> loaded = co_await ScreenViewExtensions::LoadViewAsync<MenuPageC>(
      PlatformTextTables::FrontEnd().QuitConfirmViewKey, AnchorTransform(), token);
  // The order counts on every way out: the poll uses m_sender, so it stops first; the sender then
  // lets go of the page, and only after that is the view released.
  struct Release {
    QuitConfirmState* state;
    LoadedView<MenuPageC>& view;
    ~Release() {
      state->m_input.KillAndClear();
      state->m_sender = MenuCommandSender(nullptr, 0);
      view.ReleaseView();
    }
  } release{this, loaded};
  MenuPageC* page = loaded.View.Get();
  if (!page) throw engine::NullReferenceException("QuitConfirmState: the quit-confirmation view has no MenuPageC");
  m_sender = MenuCommandSender::CreateWithCount(page, 2);
  SoundApi::PlaySoundCue(SoundCueNames::PanelOpen);
  co_await AwaitViewAsync(page, true, token);
  m_input = Sequencer::Call<QuitConfirmState>(this, [](QuitConfirmState* s) { s->m_sender.Reselect(); })
                .AppendWaitUntil<QuitConfirmState>(this, &CheckInput);
  // The list order must match the cursor positions, 0 for Confirm and 1 for Cancel, as CheckInput
  // uses the same numbering.
  page->AddEntries({[this](MenuItem*) { Confirm(); }, [this](MenuItem*) { Cancel(); }});
  co_await Flow()->WaitWhileRunningAsync(token);
  co_await page->PlayAsync(false, token);
}

bool QuitConfirmState::CheckInput(QuitConfirmState* self) {
  using Handlers = InputActionHandlers<QuitConfirmState*>;
  const InputActionSet& actions = self->Context()->GetActions();
  Handlers::TryAxis1(
      actions, self, [](QuitConfirmState*, float) { SoundApi::PlaySoundCue(SoundCueNames::Switch); },
      [](QuitConfirmState* s, float) { s->m_sender.SelectPrevious(); },
      [](QuitConfirmState* s, float) { s->m_sender.SelectNext(); });
  const auto back = [](QuitConfirmState* s) {
    s->m_sender.Submit();
    s->Cancel();
  };
  Handlers::TryButton4(actions, self, back);
  Handlers::TryButton5(actions, self, back);
  // The handlers are picked by cursor position; the sender was created with a count of two, so the
  // remaining slots stay null.
  Handlers::TryButton3Choice(actions, self->m_sender.Index(), self, [](QuitConfirmState* s) { s->m_sender.Submit(); },
                             {[](QuitConfirmState* s) { s->Confirm(); }, [](QuitConfirmState* s) { s->Cancel(); }, nullptr,
                              nullptr, nullptr});
  return !self->Flow()->IsRunning();
}

}  // namespace game
