/*
 * Builds the five-state throw loop, hands the states their shared references at start and drives
 * the flow for each play. Beginning and ending a play take the same steps: finish and interrupt
 * the current run, choose a state, run again. A pause reaches both the flag that the spawn state
 * polls and the throw state's delay sequence. Start must have created the flow before a play can
 * begin or end.
 */
#include "game/gameplay/ThrowPhaseController.h"

#include "engine/core/Reflector.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/TrajectoryPreview.h"

namespace game {

// The states are made here and not in Start because Reflect dereferences three of them.
ThrowPhaseController::ThrowPhaseController()
    : m_endState(std::make_shared<ThrowLoopEndState>()),
      m_beginState(std::make_shared<ThrowLoopBeginState>()),
      m_spawnState(std::make_shared<SpawnState>()),
      m_aimState(std::make_shared<AimState>()),
      m_throwState(std::make_shared<ThrowState>()) {}

ThrowPhaseController::~ThrowPhaseController() {
  if (m_flow) m_flow->Dispose();
}

void ThrowPhaseController::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_preview", m_preview);
  r.Field("m_launchPivot", m_launchPivot);
  r.Field("m_spawnState", *m_spawnState);
  r.Field("m_aimState", *m_aimState);
  r.Field("m_throwState", *m_throwState);
}

bool ThrowPhaseController::IsEnded() const { return m_flow && m_flow->Index() == 0; }

void ThrowPhaseController::Start() {
  m_actionScope = ActionMapScope(ActionMapName);
  // Plain pointers are enough for the begin and end states, as m_aimState keeps the aim state
  // alive.
  const std::vector<IThrowLoopResettable*> resettables{m_aimState.get()};
  m_endState->m_preview = m_preview;
  m_endState->m_resettables = resettables;
  m_beginState->m_preview = m_preview;
  m_beginState->m_resettables = resettables;
  m_aimState->m_preview = m_preview;
  m_aimState->m_pitchPivot = m_launchPivot;
  m_throwState->m_preview = m_preview;
  m_throwState->m_launchPivot = m_launchPivot;
  // The order sets each state's index; IsEnded relies on the end state being at 0.
  m_flow = GameFlow<ThrowPhaseController>::Create(
      this, {m_endState, m_beginState, m_spawnState, m_aimState, m_throwState});
  m_signal = std::make_unique<ThrowSignal>(m_throwSubject);
  // The throw state keeps this raw pointer, so it is delivered before the flow runs and m_signal
  // stays a member.
  m_throwState->DeliverToSelf(m_signal.get());
  m_flow->Run(GetCancellationTokenOnDestroy());
  m_requestListener = MessageChannel<IComponentRequest<ThrowPhaseController>>::Subscribe<ThrowPhaseController>(
      this, &ProvideSelf);
  m_spawnedListener =
      MessageChannel<ThrowableSpawnedMessage>::Subscribe<ThrowPhaseController>(this, &OnSpawnedWhileEnded);
}

void ThrowPhaseController::OnDestroy() {
  m_requestListener.Dispose();
  m_spawnedListener.Dispose();
  m_throwSubject.OnCompleted();
  if (m_flow) m_flow->Dispose();
}

engine::Task<> ThrowPhaseController::BeginThrowLoopAsync() {
  m_throwState->m_sequence.SetPaused(true);
  m_isPaused = true;
  // The local copy keeps the flow alive across the await even if the controller goes away
  // meanwhile.
  const std::shared_ptr<GameFlow<ThrowPhaseController>> flow = m_flow;
  flow->Finish();
  flow->Interrupt();
  flow->template ChangeState<ThrowLoopBeginState>();
  co_await flow->RunAsync(GetCancellationTokenOnDestroy());
}

engine::Task<> ThrowPhaseController::EndThrowLoopAsync() {
  // Killed first, so a pending after-throw callback cannot ask for the spawn state while the play
  // ends.
  m_throwState->m_sequence.KillAndClear();
  m_aimState->CancelThrowWait();
  const std::shared_ptr<GameFlow<ThrowPhaseController>> flow = m_flow;
  // Logged before the end state runs, since that state empties the holder.
  flow->LogState(std::string(ThrowLoopLogText) + (m_holder.Current ? "True" : "False"));
  flow->Finish();
  flow->Interrupt();
  flow->template ChangeState<ThrowLoopEndState>();
  co_await flow->RunAsync(GetCancellationTokenOnDestroy());
}

void ThrowPhaseController::SetPaused(bool paused) {
  m_throwState->m_sequence.SetPaused(paused);
  m_isPaused = paused;
}

void ThrowPhaseController::OnSpawnedWhileEnded(ThrowableSpawnedMessage* message, ThrowPhaseController* self) {
  // A spawn requested before the end can still deliver its object afterwards; the spawn state then
  // finds it not in use and does not hold it.
  if (!self->IsEnded() || !message) return;
  if (ThrowableObject* object = message->Object()) object->ReturnToPool();
}

void ThrowPhaseController::ProvideSelf(IComponentRequest<ThrowPhaseController>* request, ThrowPhaseController* self) {
  request->Provide(self);
}

}  // namespace game
