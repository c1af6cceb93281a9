#pragma once
// ChoiceDialogState<TFirst, TSecond>: a two-way dialog of a flow. The flows use it after a
// leaderboard call timed out: TFirst is the state that made the call (try again), TSecond the board
// that follows it (go on). Each run loads the dialog view (MenuPageA) under the screen anchor, opens
// it and changes its own flow by the answer:
//   cursor on the first choice (index 0) + confirm (button 3)  -> TSecond
//   cursor on the second choice (index 1) + confirm            -> TFirst
//   cancel or the second cancel button (buttons 4, 5)           -> TFirst
//   a choice submitted on the view itself (pointer)            -> by that choice, as with confirm
// Every answer plays the Select cue; a move on the vertical axis plays Switch and wraps over the two
// choices (positive: previous). The view closes (PanelClose cue, close animation) once the state has
// changed, and is released on every way out.

#include <array>
#include <functional>

#include "engine/core/Exceptions.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/Sequencer.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/MenuPages.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

template <class TFirst, class TSecond>
class ChoiceDialogState : public RootFlowState, public ScreenAnchor {
 public:
  ChoiceDialogState() = default;

  engine::Task<> RunAsync(engine::CancellationToken token) override {
    Flow()->LogState("run");
    LoadedView<MenuPageA> loaded = co_await ScreenViewExtensions::LoadViewAsync<MenuPageA>(
        PlatformTextTables::Dialog().ChoiceDialogViewKey, AnchorTransform(), token);
    struct Release {
      ChoiceDialogState* state;
      LoadedView<MenuPageA>& view;
      ~Release() {
        state->m_sequence.KillAndClear();
        state->m_page = nullptr;
        view.ReleaseView();
      }
    } release{this, loaded};
    MenuPageA* page = loaded.View.Get();
    if (!page) throw engine::NullReferenceException("ChoiceDialogState: the dialog view has no MenuPageA");
    m_page = page;
    m_sender = MenuCommandSender::CreateWithCount(page, 2);
    SoundApi::PlaySoundCue(SoundCueNames::PanelOpen);
    co_await AwaitViewAsync(page, true, token);
    m_sequence = Sequencer::Call<ChoiceDialogState>(this, &Reselect).template AppendWaitUntil<ChoiceDialogState>(this, &CheckInput);
    page->AddListener([this](MenuItem* entry) { OnViewSubmit(entry); });
    page->Open();
    co_await Flow()->WaitWhileRunningAsync(token);
    SoundApi::PlaySoundCue(SoundCueNames::PanelClose);
    co_await page->PlayAsync(false, token);
  }

  // The command sender of the current run (its last command is the cursor).
  const MenuCommandSender& Sender() const noexcept { return m_sender; }

 private:
  using Handlers = InputActionHandlers<ChoiceDialogState*>;

  static void Reselect(ChoiceDialogState* self) { self->m_sender.Reselect(); }

  void Answer(bool goOn) {
    SoundApi::PlaySoundCue(SoundCueNames::Select);
    if (goOn) {
      Flow()->template ChangeState<TSecond>();
    } else {
      Flow()->template ChangeState<TFirst>();
    }
  }

  // A choice submitted on the view: routed by the entry (0 goes on, any other tries again).
  void OnViewSubmit(MenuItem* entry) {
    if (!Flow()->IsRunning() || !m_page) return;
    MenuListController* menu = m_page->Menu();
    Answer(menu && menu->IndexOf(entry) == 0);
  }

  static bool CheckInput(ChoiceDialogState* self) {
    const InputActionSet& actions = self->Context()->GetActions();
    Handlers::TryAxis2(
        actions, self, [](ChoiceDialogState*, float) { SoundApi::PlaySoundCue(SoundCueNames::Switch); },
        [](ChoiceDialogState* s, float) { s->m_sender.SelectPrevious(); },
        [](ChoiceDialogState* s, float) { s->m_sender.SelectNext(); });
    const auto back = [](ChoiceDialogState* s) {
      s->m_sender.Submit();
      s->Answer(false);
    };
    Handlers::TryButton4(actions, self, back);
    Handlers::TryButton5(actions, self, back);
    Handlers::TryButton3Choice(actions, self->m_sender.Index(), self, [](ChoiceDialogState* s) { s->m_sender.Submit(); },
                               {[](ChoiceDialogState* s) { s->Answer(true); }, [](ChoiceDialogState* s) { s->Answer(false); },
                                nullptr, nullptr, nullptr});
    return !self->Flow()->IsRunning();
  }

  MenuCommandSender m_sender{nullptr, 0};
  engine::Ref<MenuPageA> m_page;
  SequenceHandle m_sequence;
};

}  // namespace game
