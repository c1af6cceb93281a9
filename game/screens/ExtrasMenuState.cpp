/*
 * Runs the extras menu on a view it does not load itself. RunAsync wires the four entries and
 * starts a sequence that polls input through BindInput, while the coroutine itself waits for the
 * open animation, the end of the flow's wait and the close animation. Entry handlers only request
 * a state change; the coroutine then plays the close.
 */
#include "game/screens/ExtrasMenuState.h"

#include "engine/core/Exceptions.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/screens/FrontEndScreens.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"

namespace game {
namespace {

constexpr int BackEntry = 3;

// Never returns a missing entry: a panel without a list or an entry that is not a button throws,
// so callers use the reference unchecked.
ButtonMenuItem& EntryAt(MenuPanel& panel, int index) {
  MenuListController* list = panel.MenuList();
  if (!list) throw engine::NullReferenceException("ExtrasMenuState: the extras menu view has no menu list");
  auto* entry = dynamic_cast<ButtonMenuItem*>(&list->At(index));
  if (!entry) throw engine::InvalidOperationException("ExtrasMenuState: the extras menu's entries are buttons");
  return *entry;
}

void Cue(std::string_view cue) { SoundApi::PlaySoundCue(cue); }

}  // namespace

void ExtrasMenuState::ClearResult() {
  if (m_sink) m_sink->SetResult(0);
}

void ExtrasMenuState::Wire(MenuPanel& panel) {
  using Builder = MenuItemBuilder<ExtrasMenuState*>;
  Builder::Begin(EntryAt(panel, 0), this)
      .OnSubmit([](ExtrasMenuState*) { Cue(SoundCueNames::Select); })
      .OnSubmit([](ExtrasMenuState* s) { s->Flow()->ChangeState<ItemGridState>(); });
  Builder::Begin(EntryAt(panel, 1), this)
      .OnSubmit([](ExtrasMenuState*) { Cue(SoundCueNames::Select); })
      .OnSubmit([](ExtrasMenuState* s) { s->Flow()->ChangeState<ItemViewerState>(); });
  Builder::Begin(EntryAt(panel, 2), this)
      .OnSubmit([](ExtrasMenuState*) { Cue(SoundCueNames::Select); })
      .OnSubmit([](ExtrasMenuState* s) { s->Flow()->ChangeState<MovieState<ExtrasMenuState>>(); });
  Builder::Begin(EntryAt(panel, BackEntry), this)
      .OnSubmit([](ExtrasMenuState*) { Cue(SoundCueNames::Decide); })
      .OnSubmit([](ExtrasMenuState* s) {
        // The result is reset before the main menu is requested, so no earlier choice stays in the
        // sink.
        s->ClearResult();
        s->Flow()->ChangeState<MainMenuState>();
      });
}

void ExtrasMenuState::Reselect(ExtrasMenuState* self) {
  if (MenuPanel* panel = self->m_view.Panel.Get()) MenuViewExtensions::Reselect(panel);
}

// The sequence's wait condition: true ends the polling. That happens when the panel or the flow is
// missing, or when the flow no longer runs.
bool ExtrasMenuState::BindInput(ExtrasMenuState* self) {
  MenuPanel* panel = self->m_view.Panel.Get();
  RootFlow* flow = self->Flow();
  if (!panel || !flow) return true;
  InputBinder<ExtrasMenuState*>::Create(self->Context()->GetActions(), self)
      .OnButton3([panel](ExtrasMenuState*) { MenuViewExtensions::Submit(panel); })
      .OnAxis2Any([](ExtrasMenuState*) { Cue(SoundCueNames::Switch); })
      .OnAxis2Positive([panel](ExtrasMenuState*) { MenuViewExtensions::SelectPrevious(panel); })
      .OnAxis2Negative([panel](ExtrasMenuState*) { MenuViewExtensions::SelectNext(panel); })
      .OnButton4([panel](ExtrasMenuState*) { EntryAt(*panel, BackEntry).Submit(); });
  return !flow->IsRunning();
}

engine::Task<> ExtrasMenuState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  MenuPanel* panel = m_view.Panel.Get();
  if (!panel) throw engine::NullReferenceException("ExtrasMenuState: no extras menu view was handed on");
  // The sequence calls back into this state, so it must not outlive the run; the destructor kills
  // it on a normal end and on an exception alike.
  struct Kill {
    SequenceHandle& sequence;
    ~Kill() { sequence.KillAndClear(); }
  } kill{m_sequence};
  Cue(SoundCueNames::PanelOpen);
  // The entries get their handlers before the input sequence starts, because a confirm may come
  // during the open animation.
  Wire(*panel);
  m_sequence = Sequencer::Call<ExtrasMenuState>(this, &Reselect).AppendWaitUntil<ExtrasMenuState>(this, &BindInput);
  // A choice made during this animation is carried on only after it, since the close below waits
  // for both awaits.
  co_await AwaitViewAsync(panel, true, token);
  co_await Flow()->WaitWhileRunningAsync(token);
  co_await panel->PlayAsync(false, token);
}

}  // namespace game
