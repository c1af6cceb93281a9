#pragma once
// The continue menu, the last screen of a mode's result sequence: entry 0 plays again (the mode's
// play session), entry 1 leaves the mode (finishes the sub-flow). Either way the view closes, the
// fade panel covers the screen (at once when it already does) and 0.5 s pass before the run ends.
// Input, polled every frame until the flow stops running: button 3 submits the current entry, the
// vertical axis plays the switch cue and moves the selection (up: previous, down: next, wrapping),
// button 5 selects and submits leave. Mode B first re-selects the menu's current entry.

#include <optional>
#include <string>

#include "engine/task/Waits.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/Sequencer.h"
#include "game/audio/SoundApi.h"
#include "game/modes/ModeStateSupport.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/ITweenPanel.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/MenuItemBuilder.h"

namespace game {

template <class TSelf, class TPlaySession, bool ReselectFirst>
class ContinueMenuStateBase : public RootFlowState, public IFlowReceiver<ITweenPanel>, public ScreenAnchor {
 public:
  void Receive(ITweenPanel* panel) override { m_panel = panel; }

  engine::Task<> RunAsync(engine::CancellationToken token) override {
    this->Flow()->LogState("run");
    ViewRunGuard<ContinueMenuPanel> run(
        co_await ScreenViewExtensions::LoadViewAsync<ContinueMenuPanel>(TSelf::ViewKey(), AnchorTransform(), token));
    ContinueMenuPanel& view = run.Get();
    co_await AwaitViewAsync(&view, true, token);
    TSelf* self = static_cast<TSelf*>(this);
    MenuItemBuilder<TSelf*>::Begin(ButtonEntry(view.MenuList(), 0), self)
        .OnSubmit([](TSelf*) { SoundApi::PlaySoundCue(SoundCueNames::Select); })
        .OnSubmit([](TSelf* s) { s->Flow()->template ChangeState<TPlaySession>(); });
    MenuItemBuilder<TSelf*>::Begin(ButtonEntry(view.MenuList(), 1), self)
        .OnSubmit([](TSelf*) { SoundApi::PlaySoundCue(SoundCueNames::Select); })
        .OnSubmit([](TSelf* s) { s->Flow()->Finish(); });
    m_sender = MenuCommandSender::Create(&view);
    if constexpr (ReselectFirst) {
      run.sequence = Sequencer::Call<TSelf>(self, [](TSelf* s) { s->m_sender->Reselect(); }).template AppendWaitUntil<TSelf>(self, &BindInput);
    } else {
      run.sequence = Sequencer::WaitUntil<TSelf>(self, &BindInput);
    }
    co_await Flow()->WaitWhileRunningAsync(token);
    co_await view.PlayAsync(false, token);
    if (m_panel) co_await m_panel->ShowAsync(1);
    co_await engine::Delay(0.5f, token);
  }

  // The per-frame input step; true once the flow no longer runs.
  static bool BindInput(TSelf* s) {
    InputBinder<TSelf*>::Create(s->Context()->GetActions(), s)
        .OnButton3([](TSelf* t) { t->m_sender->Submit(); })
        .OnAxis2Any([](TSelf*) { SoundApi::PlaySoundCue(SoundCueNames::Switch); })
        .OnAxis2Positive([](TSelf* t) { t->m_sender->SelectPrevious(); })
        .OnAxis2Negative([](TSelf* t) { t->m_sender->SelectNext(); })
        .OnButton5([](TSelf* t) { t->m_sender->SelectAndSubmit(1); });
    return !s->Flow()->IsRunning();
  }

  const std::optional<MenuCommandSender>& Sender() const noexcept { return m_sender; }

 private:
  std::optional<MenuCommandSender> m_sender;
  ITweenPanel* m_panel = nullptr;
};

// Mode A's continue menu.
class ModeAContinueMenuState final : public ContinueMenuStateBase<ModeAContinueMenuState, ModeAPlaySessionTarget, false> {
 public:
  static std::string ViewKey();
};

// Mode B's continue menu (re-selects the current entry before it polls).
class ModeBContinueMenuState final : public ContinueMenuStateBase<ModeBContinueMenuState, ModeBPlaySessionTarget, true> {
 public:
  static std::string ViewKey();
};

}  // namespace game
