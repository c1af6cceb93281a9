/*
 * Drives one play from its preparation to the follow-up state in a single coroutine, with the
 * mode-specific steps supplied through virtual hooks. RunPlayAsync resets the counters and then
 * waits while the sub-flow runs; meanwhile per-frame sequences count minutes and, in mode B, step
 * the countdown. The outcome travels in m_endReason, which is read after the sub-flow has ended
 * and picks the next state. In mode B the minute step advances m_elapsedSeconds and the countdown
 * step only reads it, so time passes only while the minute sequence runs.
 */
#include "game/modes/PlaySessionStates.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/task/Waits.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/framework/Sequencer.h"
#include "game/gameplay/GameplaySignals.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ThrowableSpawner.h"
#include "game/modes/ModeResultStates.h"
#include "game/modes/PlayCues.h"
#include "game/presentation/StageZones.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/ranking/IRankingCacheView.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/HudValues.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {
namespace {

// Does nothing for a null HUD or one that does not implement the view of this value type, so
// callers need no check of their own.
template <class T>
void HandTo(SessionHud* hud, const T& value) {
  if (auto* view = dynamic_cast<IValueView<T>*>(hud)) view->SetValue(value);
}

// The board's best score from the own-entry cache of category 0 (0 when nothing is cached).
int32_t CachedBestScore(IRankingManager* manager, const IRankingBoard* board) {
  // Casts across to a second interface; a null manager or one without the cache view gives 0.
  auto* caches = dynamic_cast<IRankingCacheView*>(manager);
  if (!caches || !board) return 0;
  return caches->OwnEntryCaches().GetOrCreate(*board).Get(0).Entry().Score;
}

}  // namespace

// [SECTION] Shared state

void PlaySessionState::CountThrow() { State().Context()->SharedData()->ThrowCount += 1; }

// Adds at most one minute per call and restarts from zero: 59.99 s plus a 0.02 s frame counts one
// minute and leaves 0, not 0.01.
void PlaySessionState::CountFrameMinute(float frameSeconds) {
  m_minuteSeconds += frameSeconds;
  if (m_minuteSeconds >= 60.0f) {
    m_minuteSeconds = 0.0f;
    State().Context()->SharedData()->MinutesPlayed += 1;
  }
}

engine::Task<> PlaySessionState::RunPlayAsync(engine::CancellationToken token) {
  State().Flow()->LogState("run");
  PlayCues::SwitchBgm(SoundCueNames::SessionBgm);
  ComponentLease<ToggleableSceneObject> toggleLease;
  // Set only after the lease is acquired, so the cleanup below skips Dispose when an earlier step
  // throws.
  bool leased = false;
  std::exception_ptr failure;
  try {
    if (!m_panel) throw engine::NullReferenceException("The play session has no fade panel");
    InPlayState* inPlay = InPlay();
    RootFlow* subFlow = State().SubFlow();
    if (!inPlay || !subFlow) throw engine::InvalidOperationException("The play session has no in-play sub-flow");
    co_await m_panel->ShowAsync(1);
    co_await AsyncWaitHelpers::WaitAsync<SpawnerRebuildMessage>(token);
    MessageChannel<SpawnerRebuildMessage>::PublishSignal();
    co_await engine::WaitUntil([] { return !ThrowableSpawner::IsBuilding(); }, engine::PlayerLoopTiming::Update, token);
    if (AchievementManager* achievements = AchievementManager::Instance()) achievements->ClearRecentUnlocks();
    toggleLease = co_await SceneComponentRequest<ToggleableSceneObject>::AcquireAsync(token);
    leased = true;
    // Stops a cancelled run before it touches the scene display and the playfield; the lease is
    // already marked, so this exit releases it too.
    if (token.IsCancellationRequested()) throw engine::OperationCanceledException();
    if (const engine::Ref<ToggleableSceneObject> toggle = toggleLease.Value()) toggle->SetActiveAsync(false).Forget();
    OnDisplayHidden();
    StageEventMessage::Instance().SetValue(PlayStageCode);
    MessageChannel<PlayfieldResetMessage>::PublishSignal();
    HandTo(Hud(), HudNumberValue{CachedBestScore(m_rankingManager, Board())});

    // One pool-asset handle: the previous play's is released first.
    if (m_poolAsset.IsValid()) m_poolAsset.Release();
    // The handle stays in the member when the run ends, for the next play to release.
    m_poolAsset = engine::Addressables::LoadAssetAsync<KindSettingsAsset>(KindSettingsAsset::AssetKey);
    co_await m_poolAsset.ToTask(token);
    HandTo(Hud(), LineupRefreshValue{0});
    inPlay->ResetForPlay();
    OnBeforeInPlay();
    if (m_throwLoop) m_throwLoop->BeginThrowLoopAsync().Forget();
    co_await engine::Delay(0.5f, token);
    co_await m_panel->HideAsync(0);
    if (m_startView) AwaitViewAsync(m_startView.Get(), true, token).Forget();
    co_await engine::Delay(1.0f, token);
    PlayCues::Play(SoundCueNames::PlayStart);

    FlowSharedData& shared = *State().Context()->SharedData();
    // Zeroed before the subscription below, so every counted throw adds to this play's total.
    shared.ThrowCount = 0;
    shared.ScoreRecorded = false;
    if (m_throwLoop) m_throwSubscription = m_throwLoop->ThrowSignals().Subscribe([this](const engine::rx::Unit&) { CountThrow(); });
    shared.SavedEntryValue = SaveManager::Instance().GetLineupEntry(InPlayState::TopKind);
    m_minuteSeconds = 0.0f;
    shared.MinutesPlayed = 0;
    StartCounters();
    // The default when nobody sets a reason during the sub-flow; it also overwrites one left from
    // an earlier play.
    m_endReason = EndNormal;

    subFlow->Interrupt();
    RequestInPlay();
    co_await subFlow->RunAsync(token);

    // Paused before the awaits below, so minutes and countdown stand still while the play is wound
    // up.
    PauseCounters();
    inPlay->CloseOpenChain();
    // Copied so that a reason set during the following awaits cannot change the route halfway.
    const int32_t reason = m_endReason;
    // Play again and leave cover the screen first; a result reason leaves the panel as it is. Mode
    // A accepts only 0 as a result, so reason 1 throws there.
    if (reason == EndPlayAgain || reason == EndLeave) {
      co_await m_panel->ShowAsync(0);
    } else if (!IsResultReason(reason)) {
      throw engine::ArgumentOutOfRangeException("The play's end reason is none of the known ones (Parameter 'EndReason')");
    }
    if (m_throwLoop) co_await m_throwLoop->EndThrowLoopAsync();
    if (reason == EndLeave) {
      co_await engine::Delay(0.5f, token);
      State().Flow()->Finish();
    } else {
      RequestNext(reason);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Reached on success, failure and cancellation alike. The sequences step with a bare pointer to
  // this state, so they must be killed before the run is left.
  DisposeCounters();
  if (m_throwSubscription) {
    m_throwSubscription->Dispose();
    m_throwSubscription.reset();
  }
  if (leased) toggleLease.Dispose();
  if (failure) std::rethrow_exception(failure);
}

// [SECTION] Mode A

std::shared_ptr<RootFlow> ModeAPlaySessionState::CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) {
  auto inPlay = std::make_shared<ModeAInPlayState>();
  // A non-owning pointer for InPlay(); the state itself is handed to the child flow as a shared
  // pointer.
  m_inPlayState = inPlay.get();
  return builder.CreateChildFlow({inPlay});
}

const IRankingBoard* ModeAPlaySessionState::Board() const { return Context()->ModeAResult().get(); }

bool ModeAPlaySessionState::CountMinute(ModeAPlaySessionState* self) {
  self->CountFrameMinute(engine::Time::DeltaTime());
  return false;
}

void ModeAPlaySessionState::StartCounters() {
  m_minuteSequence.KillAndClear();
  m_minuteSequence = Sequencer::WaitUntil<ModeAPlaySessionState>(this, &ModeAPlaySessionState::CountMinute);
}

// Leave never gets here and unknown reasons have already thrown, so the else branch means a normal
// end.
void ModeAPlaySessionState::RequestNext(int32_t reason) {
  if (reason == EndPlayAgain) {
    Flow()->ChangeState<ModeAPlaySessionState>();
  } else {
    Flow()->ChangeState<ModeAResultState>();
  }
}

void ModeAPlaySessionState::RequestInPlay() { SubFlow()->ChangeState<ModeAInPlayState>(); }

// [SECTION] Mode B

std::shared_ptr<RootFlow> ModeBPlaySessionState::CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) {
  auto inPlay = std::make_shared<ModeBInPlayState>();
  m_inPlayState = inPlay.get();
  return builder.CreateChildFlow({inPlay});
}

const IRankingBoard* ModeBPlaySessionState::Board() const { return Context()->ModeBResult().get(); }

SessionHud* ModeBPlaySessionState::Hud() const { return m_hud.Get(); }

// Throws without a board or its parameters, so a play cannot start its countdown with no limit.
float ModeBPlaySessionState::TimeLimitSeconds() const {
  const auto& board = Context()->ModeBResult();
  const GameParameterAsset* parameters = board ? board->Parameters() : nullptr;
  if (!parameters) throw engine::NullReferenceException("Mode B's board has no tuning asset");
  return parameters->TimeLimitSeconds();
}

// Gives time back by lowering the elapsed time, never below 0, so the remaining time cannot exceed
// the limit. With a limit of 60 and 40 elapsed, adding 10 leaves 30; with 5 elapsed it leaves 60,
// not 65.
void ModeBPlaySessionState::AddSeconds(int32_t seconds) {
  const float elapsed = m_elapsedSeconds - static_cast<float>(seconds);
  m_elapsedSeconds = elapsed > 0.0f ? elapsed : 0.0f;
  HandTo(Hud(), RemainingTimeValue{TimeLimitSeconds() - m_elapsedSeconds});
}

bool ModeBPlaySessionState::CountMinute(ModeBPlaySessionState* self) {
  if (!self->m_countdownRunning) return false;
  const float frame = engine::Time::DeltaTime();
  self->CountFrameMinute(frame);
  self->m_elapsedSeconds += frame;
  return false;
}

bool ModeBPlaySessionState::CountdownStep(ModeBPlaySessionState* self) {
  if (!self->m_countdownRunning) return false;
  const float remaining = self->TimeLimitSeconds() - self->m_elapsedSeconds;
  HandTo(self->Hud(), RemainingTimeValue{remaining});
  // The flag keeps the warning to once per play, even if added seconds lift the time above the
  // threshold again.
  if (!self->m_warningShown && remaining <= WarningSeconds) {
    self->m_warningShown = true;
    if (AnimatorFlagPanel* hud = self->m_hud.Get()) hud->Show();
    PlayCues::Play(SoundCueNames::TimeWarning);
  }
  const auto whole = static_cast<int32_t>(std::trunc(remaining));
  // Above ten seconds only the whole second is tracked, silently. From 10.4 to 9.98 the whole
  // second goes from 10 to 9 and ticks; 9.2 is still 9 and stays silent.
  if (remaining > static_cast<float>(TickFromSecond)) {
    self->m_lastWholeSecond = whole;
  } else {
    // Without this cap, a drop from 11.2 straight to 10.0 would tick at ten.
    if (self->m_lastWholeSecond > TickFromSecond) self->m_lastWholeSecond = TickFromSecond;
    if (whole != self->m_lastWholeSecond) {
      self->m_lastWholeSecond = whole;
      PlayCues::Play(SoundCueNames::Switch);
    }
  }
  if (remaining > 0.0f) return false;
  if (RootFlow* subFlow = self->SubFlow()) subFlow->Finish();
  self->m_endReason = EndTimeUp;
  return true;
}

void ModeBPlaySessionState::OnDisplayHidden() {
  if (AnimatorFlagPanel* hud = m_hud.Get()) hud->Hide();
}

// Hands the countdown control over before the sub-flow runs, so the in-play state has it from its
// start.
void ModeBPlaySessionState::OnBeforeInPlay() { SubFlow()->Broadcast<ICountdownControl>(this); }

void ModeBPlaySessionState::StartCounters() {
  // Both steps idle until Start() is called through ICountdownControl; a call made before this
  // line would be undone here.
  m_countdownRunning = false;
  m_warningShown = false;
  m_elapsedSeconds = 0.0f;
  m_minuteSequence.KillAndClear();
  m_minuteSequence = Sequencer::WaitUntil<ModeBPlaySessionState>(this, &ModeBPlaySessionState::CountMinute);
  // Shows the full limit now, because the countdown step writes nothing until the countdown runs.
  HandTo(Hud(), RemainingTimeValue{TimeLimitSeconds()});
  m_countdownSequence.KillAndClear();
  m_countdownSequence = Sequencer::WaitUntil<ModeBPlaySessionState>(this, &ModeBPlaySessionState::CountdownStep);
}

void ModeBPlaySessionState::PauseCounters() {
  m_minuteSequence.SetPaused(true);
  m_countdownSequence.SetPaused(true);
}

void ModeBPlaySessionState::DisposeCounters() {
  m_countdownSequence.KillAndClear();
  m_minuteSequence.KillAndClear();
}

void ModeBPlaySessionState::RequestNext(int32_t reason) {
  if (reason == EndPlayAgain) {
    Flow()->ChangeState<ModeBPlaySessionState>();
  } else if (reason == EndTimeUp) {
    Flow()->ChangeState<ModeBAltResultState>();
  } else {
    Flow()->ChangeState<ModeBResultState>();
  }
}

void ModeBPlaySessionState::RequestInPlay() { SubFlow()->ChangeState<ModeBInPlayState>(); }

}  // namespace game
