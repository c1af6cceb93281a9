/*
 * Runs a mode's start screen until the player starts or goes back. RunAsync loads the view, opens
 * it, connects its entries and polls the buttons through PollInput. Starting requests the play
 * session state on the mode's flow, and going back finishes that flow, which returns the visit to
 * the front end. Either one ends the wait in RunAsync, which then closes the view. The final
 * classes supply only the view key and the play session type.
 */
#include "game/modes/ModeStartStates.h"

#include "engine/core/Exceptions.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/Sequencer.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/modes/PlayCues.h"
#include "game/modes/PlaySessionStates.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/ContentViews.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {
namespace {

// Kills the input sequence and releases the view on every way out of a run.
struct StartRunGuard {
  LoadedView<DualMenuView> view;
  SequenceHandle input;
  ~StartRunGuard() {
    // The input sequence goes first, because its steps use the sender that was made from this
    // view.
    input.Dispose();
    view.ReleaseView();
  }
};

}  // namespace

engine::Task<> ModeStartState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  StageEventMessage::Instance().SetValue(StageCode);
  SceneProviderA* anchor = m_viewAnchor.Get();
  // Assigned, not brace-initialised from the await: the compiler mishandles an awaited aggregate member.
  StartRunGuard guard;
  guard.view = co_await ScreenViewExtensions::LoadViewAsync<DualMenuView>(ViewKey(), anchor ? anchor->GetTransform() : nullptr,
                                                                          token);
  DualMenuView* view = guard.view.View.Get();
  if (!view) throw engine::NullReferenceException("The start view has no DualMenuView");
  view->SetValue(DualMenuFlagValue{true});
  // Replaces the sender of an earlier run, whose view has been released by then.
  m_sender.emplace(MenuCommandSender::CreateWithCount(view, 1));
  // Entries and input are connected only after the opening has been awaited, so nothing can be
  // submitted while the view is still opening.
  co_await AwaitViewAsync(view, true, token);

  ButtonMenuItem* back = view->BackEntry();
  if (!back) throw engine::NullReferenceException("The start view has no back entry");
  // Has the same effect as Back(), which serves button 4.
  MenuItemBuilder<ModeStartState*>::Begin(*back, this)
      .OnSubmit([](ModeStartState*) { PlayCues::Play(SoundCueNames::Decide); })
      .OnSubmit([](ModeStartState* self) { self->Flow()->Finish(); });

  // Reselects once, then calls PollInput until it returns true. The sequence is stored in the
  // guard so that a cancelled run also stops it.
  guard.input = Sequencer::Call<ModeStartState>(this, [](ModeStartState* self) { self->m_sender->Reselect(); })
                    .AppendWaitUntil<ModeStartState>(this, &ModeStartState::PollInput);
  view->AttachHandler([this](MenuItem*) { Start(); });

  co_await Flow()->WaitWhileRunningAsync(token);
  // Plays the closing only on a normal end; after an exception the guard releases the view without
  // it.
  co_await view->PlayAsync(false, token);
}

// Reached from the view's handler and from buttons 3 and 5. The sender is optional, so the play
// session is requested even without one.
void ModeStartState::Start() {
  if (m_sender) m_sender->Submit();
  PlayCues::Play(SoundCueNames::Enter);
  RequestPlaySession();
}

void ModeStartState::Back() {
  PlayCues::Play(SoundCueNames::Decide);
  Flow()->Finish();
}

bool ModeStartState::PollInput(ModeStartState* self) {
  const InputActionSet& actions = self->Context()->GetActions();
  // The derived state decides whether buttons 3 and 5 are also bound to the menu; the handlers
  // below apply in either case.
  if (self->BindsSubmitButtons()) {
    const auto submit = [](ModeStartState* s) {
      if (s->m_sender) s->m_sender->Submit();
    };
    InputBinder<ModeStartState*>::Create(actions, self).OnButton3(submit).OnButton5(submit);
  }
  using Handlers = InputActionHandlers<ModeStartState*>;
  Handlers::TryButton5(actions, self, [](ModeStartState* s) { s->Start(); });
  Handlers::TryButton3(actions, self, [](ModeStartState* s) { s->Start(); });
  Handlers::TryButton4(actions, self, [](ModeStartState* s) { s->Back(); });
  RootFlow* flow = self->Flow();
  // A missing flow counts as stopped, so the polling ends instead of dereferencing null.
  return !flow || !flow->IsRunning();
}

std::string ModeAStartState::ViewKey() const { return PlatformTextTables::ModeA().ModeAStartViewKey; }
void ModeAStartState::RequestPlaySession() { Flow()->ChangeState<ModeAPlaySessionState>(); }

std::string ModeBStartState::ViewKey() const { return PlatformTextTables::ModeB().ModeBStartViewKey; }
void ModeBStartState::RequestPlaySession() { Flow()->ChangeState<ModeBPlaySessionState>(); }

}  // namespace game
