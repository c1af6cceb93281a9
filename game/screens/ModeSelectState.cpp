/*
 * Runs one visit to the mode menu as a coroutine. The feature row decides first whether a menu
 * appears at all; if it does, the panel is opened, its entries are bound and input is polled until
 * the flow stops running this state. An entry's callbacks hand a result to the sink and move the
 * flow on, which ends both the poll and the wait in RunAsync, so that the close animation can
 * play.
 */
#include "game/screens/ModeSelectState.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/Sequencer.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/screens/MainMenuState.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"

namespace game {

bool ModeSelectState::IsModeBEnabled() {
  const FeatureSwitchMaster* row = MasterDataStore::FeatureSwitchTable().FindById(ModeBSwitchId);
  if (!row) {
    engine::Log::Warning("ModeSelectState: the master data has no mode-B switch; mode B counts as off");
    return false;
  }
  return row->enable();
}

void ModeSelectState::Choose(int result) {
  // The sink is optional, but when there is one it gets the result before the flow moves, so the
  // value is already set when the front end finishes.
  if (m_sink) m_sink->SetResult(result);
  if (result == 0) {
    Flow()->ChangeState<MainMenuState>();
  } else {
    Flow()->Finish();
  }
}

engine::Task<> ModeSelectState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  if (!IsModeBEnabled()) {
    Choose(1);
    co_return;
  }
  MenuPanel* view = m_view.Get();
  if (!view) throw engine::NullReferenceException("ModeSelectState: no mode-selection view was handed on");
  SequenceHandle input;
  // The destructor stops the poll on a normal end and on an exception alike; the sequence holds a
  // raw pointer to this state and must not outlast the visit.
  struct Release {
    SequenceHandle& input;
    ~Release() { input.KillAndClear(); }
  } release{input};
  SoundApi::PlaySoundCue(SoundCueNames::PanelOpen);
  co_await AwaitViewAsync(view, true, token);

  MenuListController* list = view->MenuList();
  if (!list || list->Count() < 4) throw engine::InvalidOperationException("ModeSelectState: the view needs four entries");
  // Indexed by entry position, so entries 2 and 3 both give 0. CheckInput submits entry 3 for
  // cancel and relies on that 0.
  const int results[] = {1, 2, 0, 0};
  for (int i = 0; i < 4; ++i) {
    auto* button = dynamic_cast<ButtonMenuItem*>(&list->At(i));
    if (!button) throw engine::InvalidCastException("ModeSelectState: the view's entries must be buttons");
    const int result = results[i];
    MenuItemBuilder<ModeSelectState*>::Begin(*button, this)
        .OnSubmit([result](ModeSelectState*) { SoundApi::PlaySoundCue(result == 0 ? SoundCueNames::Decide : SoundCueNames::Enter); })
        .OnSubmit([result](ModeSelectState* s) {
          if (s->m_sink) s->m_sink->SetResult(result);
        })
        .OnSubmit([result](ModeSelectState* s) {
          if (result == 0) {
            s->Flow()->ChangeState<MainMenuState>();
          } else {
            s->Flow()->Finish();
          }
        });
  }
  // Started only after the entries are bound, so a press cannot submit an entry that has no
  // handlers yet.
  input = Sequencer::Call<ModeSelectState>(this, [](ModeSelectState* s) { MenuViewExtensions::Reselect(s->m_view.Get()); })
              .AppendWaitUntil<ModeSelectState>(this, &CheckInput);
  co_await Flow()->WaitWhileRunningAsync(token);
  co_await view->PlayAsync(false, token);
}

bool ModeSelectState::CheckInput(ModeSelectState* self) {
  MenuPanel* view = self->m_view.Get();
  if (view) {
    InputBinder<ModeSelectState*>::Create(self->Context()->GetActions(), self)
        .OnButton3([view](ModeSelectState*) { MenuViewExtensions::Submit(view); })
        .OnAxis2Any([](ModeSelectState*) { SoundApi::PlaySoundCue(SoundCueNames::Switch); })
        .OnAxis2Positive([view](ModeSelectState*) { MenuViewExtensions::SelectPrevious(view); })
        .OnAxis2Negative([view](ModeSelectState*) { MenuViewExtensions::SelectNext(view); })
        .OnButton4([view](ModeSelectState*) { (void)view->MenuList()->At(3).Submit(); });
  }
  // True ends the wait; this is tested even when the view is gone, so the poll still stops with
  // the flow.
  return !self->Flow()->IsRunning();
}

}  // namespace game
