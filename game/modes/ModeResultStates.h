#pragma once
// The result states: after a play, the result is presented for the mode's display time while the
// playfield runs at a tenth of its speed, then the flow goes on to the ranking submission.
//   ModeAResultState, ModeBResultState  report the result value to the achievement manager (B, then
//     A), set stage code 9, play the result cues, and pass through the selection screen first when
//     achievements were completed during the play.
//   ModeBAltResultState  mode B's ending by time-up: its own cue, no report, no stage code 9, never
//     the selection screen.
// PresentResultAsync<TNext> is the presentation they share; ResultPhase() is true while it runs.

#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/task/Waits.h"
#include "game/flow/SelectionScreen.h"
#include "game/framework/Sequencer.h"
#include "game/gameplay/IPlayResultSink.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/modes/ModeRankingStates.h"
#include "game/modes/ModeTargets.h"
#include "game/modes/RankingSubmitState.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/ITweenPanel.h"

namespace game {

// What the three result states share: the fade panel and the result view they receive, and the
// presentation (reached as ModeAResultState::PresentResultAsync).
class ResultStateBase : public RootFlowState, public IFlowReceiver<ITweenPanel>, public IFlowReceiver<AnimatedPanel> {
 public:
  void Receive(ITweenPanel* panel) override { m_panel = panel; }
  void Receive(AnimatedPanel* view) override { m_resultView = view; }
  AnimatedPanel* ResultPanel() const noexcept { return m_resultView.Get(); }

  // The one result-phase message, made on first use.
  static ResultPhaseMessage& ResultPhase();

  // Presents the result: result phase true; the view opens (not awaited); the playfield is stepped
  // by script one tenth of the fixed step every frame; after `seconds` TNext is requested on the
  // state's flow; once the flow stops running the fade panel covers the screen, the stage code of
  // the result value is set, 0.5 s pass, automatic physics stepping returns, the view closes and the
  // result phase ends. The fade panel is left covering the screen. On a failure or cancellation
  // both sequences end, physics stepping and the result phase are restored, and the failure passes on.
  template <class TNext>
  static engine::Task<> PresentResultAsync(AnimatedPanel* view, engine::CancellationToken token, IPlayResultSink& sink,
                                           float seconds, RootFlowState& state, ITweenPanel* panel) {
    struct Restore {
      SequenceHandle delayed;
      SequenceHandle slowMotion;
      bool physics = false;
      bool phase = false;
      void EndSequences() {
        delayed.KillAndClear();
        slowMotion.KillAndClear();
      }
      ~Restore() {
        EndSequences();
        if (physics) engine::Physics::SetSimulationMode(engine::SimulationMode::FixedUpdate);
        if (phase) ResultPhase().SetValue(false);
      }
    } restore;
    ResultPhase().SetValue(true);
    restore.phase = true;
    if (!view) throw engine::NullReferenceException("The result view is required");
    AwaitViewAsync(view, true, token).Forget();
    const int32_t value = sink.GetScore();
    restore.physics = true;
    restore.slowMotion = Sequencer::WaitUntil<IPlayResultSink>(&sink, [](IPlayResultSink*) {
      engine::Physics::SetSimulationMode(engine::SimulationMode::Script);
      engine::Physics::Simulate(engine::Time::FixedDeltaTime() * 0.1f);
      return false;
    });
    restore.delayed = Sequencer::Delay(seconds).AppendCallback<RootFlowState>(
        &state, [](RootFlowState* s) { s->Flow()->template ChangeState<TNext>(); });
    co_await state.Flow()->WaitWhileRunningAsync(token);
    if (panel) co_await panel->ShowAsync(0);
    restore.EndSequences();
    StageEventMessage::Instance().SetValue(StageEventMessage::ResultBandCode(value));
    co_await engine::Delay(0.5f, token);
    engine::Physics::SetSimulationMode(engine::SimulationMode::FixedUpdate);
    restore.physics = false;
    co_await view->PlayAsync(false, token);
    ResultPhase().SetValue(false);
    restore.phase = false;
  }

 protected:
  // The run of a result state that reports: the mode's result and its ranking board state.
  template <class TRanking>
  engine::Task<> ReportAndPresentAsync(IPlayResultSink& result, float seconds, engine::CancellationToken token);

  ITweenPanel* m_panel = nullptr;
  engine::Ref<AnimatedPanel> m_resultView;
};

// Mode A's result state.
class ModeAResultState final : public ResultStateBase {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

// Mode B's result state after a play ended by the end zone.
class ModeBResultState final : public ResultStateBase {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override;
};

// Mode B's result state after the countdown ran out (the result view it receives stays unused).
class ModeBAltResultState final : public ResultStateBase, public IFlowReceiver<ModeBAnimatedPanel> {
 public:
  using ResultStateBase::Receive;
  void Receive(ModeBAnimatedPanel* view) override { m_altResultView = view; }
  ModeBAnimatedPanel* AltResultPanel() const noexcept { return m_altResultView.Get(); }

  engine::Task<> RunAsync(engine::CancellationToken token) override;

 private:
  engine::Ref<ModeBAnimatedPanel> m_altResultView;
};

}  // namespace game
