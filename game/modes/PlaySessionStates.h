#pragma once
// The play session: one run is one play of a mode. Behind the covered screen it rebuilds the
// spawner's pools, hides the scene display, resets the playfield and the play's counters and
// begins the throw loop paused; then it uncovers the screen, opens the start view, runs its
// one-state sub-flow (the in-play state) and, once that has ended, pauses its counters, closes the
// open chain and ends the throw loop. By the end reason it goes on to the result (0; mode B's time
// up, 1: the second result state), to a new play of its own (2, play again) or out of the mode (3).
// The in-session menu sets the reason through IPlaySessionControl.
//   ModeAPlaySessionState  mode A's board; HUD SessionHud
//   ModeBPlaySessionState  mode B's board; HUD AnimatorFlagPanel; the countdown of the board's time
//                          limit (ICountdownControl, handed to its in-play state): the remaining
//                          time on the HUD, one warning at 30 s left, a tick per whole second from
//                          9 down to 0, and the play ends at 0.
// The counters go to the flow context's shared data: throws, whole minutes (60 s of frame time
// each; mode B counts only while the countdown runs) and the top kind's object row at play start;
// the play start also clears the score-recorded flag.
//
// Index: [SECTION] Shared state  [SECTION] Mode A  [SECTION] Mode B

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/assets/Addressables.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/flow/RootFlow.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/SequenceHandle.h"
#include "game/gameplay/KindSettingsAsset.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/modes/ICountdownControl.h"
#include "game/modes/InPlayStates.h"
#include "game/modes/ModeTargets.h"
#include "game/services/ranking/IRankingManager.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/AnimatorFlagPanel.h"
#include "game/ui/IPlaySessionControl.h"
#include "game/ui/ITweenPanel.h"
#include "game/ui/SessionHud.h"

namespace game {

// The start view of both modes' plays.
using PlayStartView = TriggerPanel;

// [SECTION] Shared state

// The shared part of both play sessions; each mode's class is the flow state itself (it derives
// from its mode's play-session target) and hands itself over as State().
class PlaySessionState : public IPlaySessionControl,
                         public IFlowReceiver<IRankingManager>,
                         public IFlowReceiver<ITweenPanel>,
                         public IFlowReceiver<PlayStartView>,
                         public IFlowReceiver<ThrowPhaseController> {
 public:
  // The end reasons.
  static constexpr int32_t EndNormal = 0;
  static constexpr int32_t EndTimeUp = 1;
  static constexpr int32_t EndPlayAgain = 2;
  static constexpr int32_t EndLeave = 3;
  // The stage code of a play's start.
  static constexpr int32_t PlayStageCode = 4;

  virtual ~PlaySessionState() = default;
  // One play (the mode's RunAsync).
  engine::Task<> RunPlayAsync(engine::CancellationToken token);
  void SetEndReason(int32_t reason) override { m_endReason = reason; }
  // The flow state this is.
  virtual RootFlowState& State() = 0;
  RootFlow* SubFlow() { return State().SubFlow(); }

  void Receive(IRankingManager* manager) override { m_rankingManager = manager; }
  void Receive(ITweenPanel* panel) override { m_panel = panel; }
  void Receive(PlayStartView* view) override { m_startView = view; }
  void Receive(ThrowPhaseController* loop) override { m_throwLoop = loop; }

  // The throw-signal handler: one more throw in the shared data.
  void CountThrow();

  int32_t EndReason() const noexcept { return m_endReason; }
  float MinuteSeconds() const noexcept { return m_minuteSeconds; }
  // The pool asset of the last play (one handle: each play releases the previous play's).
  const engine::AsyncOperationHandle<KindSettingsAsset>& PoolAsset() const noexcept { return m_poolAsset; }
  IRankingManager* RankingManager() const noexcept { return m_rankingManager; }
  ITweenPanel* Panel() const noexcept { return m_panel; }
  PlayStartView* StartView() const noexcept { return m_startView.Get(); }
  ThrowPhaseController* ThrowLoop() const noexcept { return m_throwLoop.Get(); }
  // The in-play state of the sub-flow.
  virtual InPlayState* InPlay() const = 0;
  // The mode's HUD the session root handed over.
  virtual SessionHud* Hud() const = 0;

 protected:
  PlaySessionState() = default;
  virtual const IRankingBoard* Board() const = 0;
  // The mode's steps: after the display is hidden, before the run of the sub-flow (counters and
  // countdown), after it (pause), and the change for an end reason (false: no such reason).
  virtual void OnDisplayHidden() {}
  virtual void OnBeforeInPlay() {}
  virtual void StartCounters() = 0;
  virtual void PauseCounters() = 0;
  virtual void DisposeCounters() = 0;
  virtual bool IsResultReason(int32_t reason) const { return reason == EndNormal; }
  // Changes the owning flow for reason 0, 1 (mode B) or 2.
  virtual void RequestNext(int32_t reason) = 0;
  // The in-play state's change (mode A or B).
  virtual void RequestInPlay() = 0;

  // Adds the frame time; a whole minute more in the shared data at each 60 s.
  void CountFrameMinute(float frameSeconds);

  float m_minuteSeconds = 0.0f;
  int32_t m_endReason = 0;
  engine::AsyncOperationHandle<KindSettingsAsset> m_poolAsset;
  IRankingManager* m_rankingManager = nullptr;
  ITweenPanel* m_panel = nullptr;
  engine::Ref<PlayStartView> m_startView;
  engine::Ref<ThrowPhaseController> m_throwLoop;
  SequenceHandle m_minuteSequence;

 private:
  engine::rx::DisposablePtr m_throwSubscription;
};

// [SECTION] Mode A

class ModeAPlaySessionState final : public ModeAPlaySessionTarget, public PlaySessionState, public IFlowReceiver<SessionHud> {
 public:
  ModeAPlaySessionState() = default;
  engine::Task<> RunAsync(engine::CancellationToken token) override { return RunPlayAsync(std::move(token)); }
  RootFlowState& State() override { return *this; }
  using ModeAPlaySessionTarget::SubFlow;
  std::shared_ptr<RootFlow> CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) override;
  void Receive(SessionHud* hud) override { m_hud = hud; }

  // The minute step (never ends its sequence).
  static bool CountMinute(ModeAPlaySessionState* self);
  InPlayState* InPlay() const override { return m_inPlayState; }

 protected:
  SessionHud* Hud() const override { return m_hud.Get(); }
  const IRankingBoard* Board() const override;
  void StartCounters() override;
  void PauseCounters() override { m_minuteSequence.SetPaused(true); }
  void DisposeCounters() override { m_minuteSequence.KillAndClear(); }
  void RequestNext(int32_t reason) override;
  void RequestInPlay() override;

 private:
  ModeAInPlayState* m_inPlayState = nullptr;
  engine::Ref<SessionHud> m_hud;
};

// [SECTION] Mode B

class ModeBPlaySessionState final : public ModeBPlaySessionTarget,
                                    public PlaySessionState,
                                    public ICountdownControl,
                                    public IFlowReceiver<AnimatorFlagPanel> {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override { return RunPlayAsync(std::move(token)); }
  RootFlowState& State() override { return *this; }
  using ModeBPlaySessionTarget::SubFlow;
  // The warning comes once at this many seconds left or fewer; ticks start below this many.
  static constexpr float WarningSeconds = 30.0f;
  static constexpr int32_t TickFromSecond = 10;

  ModeBPlaySessionState() = default;
  std::shared_ptr<RootFlow> CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) override;
  void Receive(AnimatorFlagPanel* hud) override { m_hud = hud; }

  // ICountdownControl.
  void AddSeconds(int32_t seconds) override;
  void Start() override { m_countdownRunning = true; }
  void Stop() override { m_countdownRunning = false; }

  // The board's time limit (read at every use).
  float TimeLimitSeconds() const;
  // The minute step and the countdown step (the countdown step ends its sequence at 0).
  static bool CountMinute(ModeBPlaySessionState* self);
  static bool CountdownStep(ModeBPlaySessionState* self);

  InPlayState* InPlay() const override { return m_inPlayState; }
  float ElapsedSeconds() const noexcept { return m_elapsedSeconds; }
  bool CountdownRunning() const noexcept { return m_countdownRunning; }
  bool WarningShown() const noexcept { return m_warningShown; }
  int32_t LastWholeSecond() const noexcept { return m_lastWholeSecond; }

 protected:
  SessionHud* Hud() const override;
  const IRankingBoard* Board() const override;
  void OnDisplayHidden() override;
  void OnBeforeInPlay() override;
  void StartCounters() override;
  void PauseCounters() override;
  void DisposeCounters() override;
  bool IsResultReason(int32_t reason) const override { return reason == EndNormal || reason == EndTimeUp; }
  void RequestNext(int32_t reason) override;
  void RequestInPlay() override;

 private:
  ModeBInPlayState* m_inPlayState = nullptr;
  int32_t m_lastWholeSecond = 0;
  float m_elapsedSeconds = 0.0f;
  bool m_countdownRunning = false;
  bool m_warningShown = false;
  engine::Ref<AnimatorFlagPanel> m_hud;
  SequenceHandle m_countdownSequence;
};

}  // namespace game
