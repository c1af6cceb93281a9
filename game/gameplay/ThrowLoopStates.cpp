/*
 * Runs the throw loop's states apart from the aim: each does its work in RunAsync and asks the
 * flow for the next state, except the end state, which finishes the flow. The held object travels
 * through the controller's holder, filled by the spawn state and emptied by the throw or end
 * state. Spawn and throw stay in the flow until a subscription or sequence changes the state.
 * Their local End structs drop those waits on the way out.
 */
#include "game/gameplay/ThrowLoopStates.h"

#include "engine/core/Reflector.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/GameFlow.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/Sequencer.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/TrajectoryPreview.h"
#include "game/gameplay/ZoneMessages.h"

namespace game {

// [SECTION] End and begin

void ThrowLoopEndState::Setup(TrajectoryPreview* preview, std::vector<IThrowLoopResettable*> resettables) {
  m_preview = engine::Ref<TrajectoryPreview>(preview);
  m_resettables = std::move(resettables);
}

engine::Task<> ThrowLoopEndState::RunAsync(engine::CancellationToken) {
  for (IThrowLoopResettable* r : m_resettables) r->ResetForLoop();
  ThrowableHolder& holder = Context()->Holder();
  if (ThrowableObject* held = holder.Current.Get()) held->ReturnToPool();
  // A stale holder would hand back, at a later end, an object rented again meanwhile.
  holder.Current = engine::Ref<ThrowableObject>();
  if (m_preview) m_preview->SetVisible(false);
  Flow()->Finish();
  co_return;
}

void ThrowLoopBeginState::Setup(TrajectoryPreview* preview, std::vector<IThrowLoopResettable*> resettables) {
  m_preview = engine::Ref<TrajectoryPreview>(preview);
  m_resettables = std::move(resettables);
}

engine::Task<> ThrowLoopBeginState::RunAsync(engine::CancellationToken) {
  if (m_preview) m_preview->SetVisible(true);
  for (IThrowLoopResettable* r : m_resettables) r->ResetForLoop();
  Flow()->template ChangeState<SpawnState>();
  co_return;
}

// [SECTION] Spawn

SpawnState::SpawnState() = default;

void SpawnState::Reflect(engine::Reflector& r) { r.Field("m_holdPoint", m_holdPoint); }

// Gives false while paused, so the wait goes on, and true once the aim state has been asked for.
bool SpawnState::WaitForUnpause(SpawnState* self) {
  if (self->Context()->IsPaused()) return false;
  if (FlowType* flow = self->Flow()) flow->template ChangeState<AimState>();
  return true;
}

engine::Task<> SpawnState::RunAsync(engine::CancellationToken token) {
  ThrowPhaseController* controller = Context();
  FlowType* flow = Flow();
  // Declared before the subscription so that the early co_return below also disposes both handles;
  // their callbacks use a raw pointer to this state.
  struct End {
    MessageListener resultListener;
    SequenceHandle wait;
    ~End() {
      wait.Dispose();
      resultListener.Dispose();
    }
  } end;
  // This way to the aim state does not look at the pause flag, unlike WaitForUnpause.
  end.resultListener = MessageChannel<ResultPhaseMessage>::Subscribe<SpawnState>(
      this, [](ResultPhaseMessage*, SpawnState* self) {
        if (FlowType* f = self->Flow()) f->template ChangeState<AimState>();
      });
  co_await m_nextKindRequest.WaitForHandlerAsync(*controller);
  engine::Transform* holdPoint = m_holdPoint.Get();
  // Value() is still the kind announced by the previous run, or -1 on the first. The result brings
  // the object and the kind to announce for the following spawn.
  const SpawnResult result = co_await m_spawnRequest.SendAsync(
      m_nextKindRequest.Value(), holdPoint, holdPoint ? holdPoint->Position() : engine::Vector3::Zero(), false, controller);
  engine::Ref<ThrowableObject> object(result.first);
  if (object) {
    // While held, the object is kinematic, so gravity and forces do not move it, although its
    // collider is already on.
    object->SetLive(false);
    object->SetColliderEnabled(true);
    object->SetKinematic(true);
  }
  co_await m_nextKindRequest.SendWithValueAsync(result.second);
  // Ended meanwhile: the spawned message handler has returned the object; it is not held.
  if (!object || !object->IsInUse()) co_return;
  controller->Holder().Current = object;
  end.wait = Sequencer::WaitUntil<SpawnState>(this, &WaitForUnpause);
  co_await flow->WaitWhileRunningAsync(token);
}

// [SECTION] Throw

void ThrowState::Reflect(engine::Reflector& r) {
  r.Field("m_force", m_force);
  r.Field("m_afterThrowDelay", m_afterThrowDelay);
}

// Gives the preview the same pivot and force that RunAsync throws with, so both must be assigned
// before the flow initializes its states.
void ThrowState::OnInitialize() {
  if (m_preview) m_preview->Setup(m_launchPivot.Get(), m_force);
}

void ThrowState::AfterThrow(ThrowState* self) {
  if (self->m_preview) self->m_preview->SetVisible(true);
  if (FlowType* flow = self->Flow()) flow->template ChangeState<SpawnState>();
}

engine::Task<> ThrowState::RunAsync(engine::CancellationToken token) {
  ThrowPhaseController* controller = Context();
  if (m_signal) m_signal->Raise();
  ThrowableHolder& holder = controller->Holder();
  // An object returned to its pool while held is not thrown; the after-throw wait follows as usual.
  if (ThrowableObject* object = holder.Current.Get(); object && object->IsInUse()) {
    engine::Vector3 direction = m_launchPivot ? m_launchPivot->Forward() : engine::Vector3::Zero();
    // A missing pivot or a near-zero forward gives a zero direction, and the object just drops.
    // Otherwise the length is 1, so a force of 2.5 gives a body of mass 1 a speed change of 2.5.
    direction = direction.Magnitude() > 0.00001f ? direction.Normalized() : engine::Vector3::Zero();
    object->MarkThrown();
    object->AttachTo(nullptr, false);
    // Must come before AddForce, because forces do not move a kinematic body.
    object->SetKinematic(false);
    if (engine::Rigidbody* body = object->Body()) body->AddForce(direction * m_force, engine::ForceMode::Impulse);
    object->SetLive(true);
    object->SetColliderEnabled(true);
    // Emptied here so that the end state does not pull an object already in flight back to its
    // pool.
    holder.Current = engine::Ref<ThrowableObject>();
    SoundApi::PlaySoundCue(SoundCueNames::Throw, false);
    if (m_preview) m_preview->SetVisible(false);
  }
  // Refers to the member instead of owning a handle, because the controller pauses and kills the
  // same sequence from outside while this state waits.
  struct End {
    SequenceHandle& sequence;
    ~End() { sequence.KillAndClear(); }
  } end{m_sequence};
  Sequencer::Start(m_sequence, controller).AppendDelay(m_afterThrowDelay).AppendCallback<ThrowState>(this, &AfterThrow);
  co_await Flow()->WaitWhileRunningAsync(token);
}

}  // namespace game
