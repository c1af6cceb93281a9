/*
 * Turns drags and input actions into yaw on one pivot and pitch on another, and moves the flow on
 * when the player throws. A drag does not rotate anything itself: OnDrag picks the locked axis,
 * and AimStep turns that lock into parameter overrides on the yaw and pitch actions before it
 * reads them and moves the pivots. RunAsync starts the throw-button sequence and the per-frame
 * step, waits while the flow runs and then stops both. Setup supplies the pitch pivot, without
 * which ApplyPitch does nothing.
 */
#include "game/gameplay/AimState.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/rx/Sources.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/GameFlow.h"
#include "game/framework/Sequencer.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/TrajectoryPreview.h"

namespace game {

AimState::AimState() = default;

void AimState::Reflect(engine::Reflector& r) {
  r.Field("m_yawPivot", m_yawPivot);
  r.Field("m_yawSpeed", m_yawSpeed);
  r.Field("m_pitchSpeed", m_pitchSpeed);
  r.Field("m_minPitchAngle", m_minPitchAngle);
  r.Field("m_maxPitchAngle", m_maxPitchAngle);
  r.Field("m_pitch", m_pitch);
  r.Field("m_yawOverrideScale", m_yawOverrideScale);
  r.Field("m_pitchOverrideScale", m_pitchOverrideScale);
  r.Field("m_invertYawInMode1", m_invertYawInMode1);
  r.Field("m_invertYawInMode2", m_invertYawInMode2);
  r.Field("m_dragThreshold", m_dragThreshold);
  r.Field("m_inputMode", m_inputMode);
  r.Field("m_lockReleaseDelay", m_lockReleaseDelay);
}

void AimState::Setup(TrajectoryPreview* preview, engine::Transform* pitchPivot) {
  m_preview = engine::Ref<TrajectoryPreview>(preview);
  m_pitchPivot = engine::Ref<engine::Transform>(pitchPivot);
}

void AimState::OnInitialize() {
  if (m_yawPivot) m_initialYawRotation = m_yawPivot->Rotation();
  // Both copies start equal, so the first step does not take the starting pitch for a movement.
  m_initialPitch = m_previousPitch = m_pitch;
  m_aimCueSlot = -1;
  // The first value to arrive is skipped; OnDrag sees those after it. The subscription is then
  // tied to the yaw pivot's game object, if there is one.
  m_dragSubscription = m_dragEvents.Skip(1).Subscribe([this](const std::optional<PointerDragEvent>& e) { OnDrag(e); });
  if (m_yawPivot) engine::rx::AddTo(m_dragSubscription, m_yawPivot->GetGameObject());
}

void AimState::ResetAim() {
  if (m_yawPivot) m_yawPivot->SetRotation(m_initialYawRotation);
  m_pitch = m_previousPitch = m_initialPitch;
  ApplyPitch();
}

void AimState::ApplyPitch() {
  if (!m_pitchPivot) return;
  const engine::Vector3 euler = m_pitchPivot->LocalEulerAngles();
  // m_pitch is a fraction between the two limits, not an angle: with limits of 10 and 50, a pitch
  // of 0.25 gives 10 + 40 * 0.25 = 20.
  const float angle = m_minPitchAngle + (m_maxPitchAngle - m_minPitchAngle) * engine::Mathf::Clamp01(m_pitch);
  m_pitchPivot->SetLocalRotation(engine::Quaternion::Euler(angle, euler.y, euler.z));
  if (m_preview) m_preview->Refresh(angle);
}

void AimState::StartAimCue() {
  // A negative slot means no cue is held, so calling this on every moving frame starts the cue
  // once. If the call returns a negative slot, the next frame tries again.
  if (m_aimCueSlot < 0) m_aimCueSlot = SoundApi::PlaySoundCue(SoundCueNames::AimMove, false);
}

void AimState::StopAimCue() {
  if (m_aimCueSlot < 0) return;
  SoundApi::StopSoundCue(m_aimCueSlot);
  m_aimCueSlot = -1;
}

void AimState::RequestThrow() {
  ThrowPhaseController* controller = Context();
  // A request made while paused, or while another state is current, is dropped and not remembered.
  if (!controller || controller->IsPaused() || !IsCurrent()) return;
  if (FlowType* flow = Flow()) flow->template ChangeState<ThrowState>();
}

// The reset travels the same way as the drags, and OnDrag clears the lock and the mode on the
// empty value. The notification is forced because the value may already be empty.
void AimState::ResetDrag() { m_dragEvents.SetValueAndForceNotify(std::nullopt); }

void AimState::OnDrag(const std::optional<PointerDragEvent>& event) {
  if (!event) {
    m_lockedAxis = 0;
    m_inputMode = 0;
    return;
  }
  const float ax = std::fabs(event->delta.x);
  const float ay = std::fabs(event->delta.y);
  const float tx = m_dragThreshold.x;
  const float ty = m_dragThreshold.y;
  // A move below both thresholds neither sets a lock nor prolongs one.
  if (!(ax >= tx || ay >= ty)) return;
  if (m_lockedAxis == 0) {
    // An axis locks only if it has the larger movement and reaches its own threshold; a tie goes
    // to axis 2. With both thresholds at 2, a move of (5, 3) locks axis 1 and (3, 3) locks axis 2.
    if (ax >= tx && ax > ay) {
      m_lockedAxis = 1;
    } else if (ay >= ty && ax <= ay) {
      m_lockedAxis = 2;
    }
  }
  // Each sufficient move restarts the timer, so a steady drag keeps its axis and a pause of
  // m_lockReleaseDelay frees it for a new choice.
  if (m_lockReleaseTimer) m_lockReleaseTimer->Dispose();
  m_lockReleaseTimer = engine::rx::Timer(m_lockReleaseDelay).Subscribe([this](const long&) { m_lockedAxis = 0; });
  if (m_yawPivot) engine::rx::AddTo(m_lockReleaseTimer, m_yawPivot->GetGameObject());
}

bool AimState::ThrowPressed(AimState* self) {
  ThrowPhaseController* controller = self->Context();
  if (!controller || controller->IsPaused()) return false;
  engine::InputAction* action = controller->Actions().Throw();
  return action && action->WasPressedThisFrame();
}

void AimState::GoToThrow(AimState* self) {
  if (FlowType* flow = self->Flow()) flow->Next(true);
}

engine::Task<> AimState::RunAsync(engine::CancellationToken token) {
  ThrowPhaseController* controller = Context();
  Sequencer::Start(m_throwButtonSequence, controller)
      .AppendWaitUntil<AimState>(this, &ThrowPressed)
      .AppendCallback<AimState>(this, &GoToThrow);
  SequenceHandle perFrame = Sequencer::WaitUntil<AimState>(this, &AimStepOf);
  // The cleanup sits in a destructor so that it also runs when the wait below ends by an
  // exception, such as a cancellation.
  struct End {
    AimState* self;
    SequenceHandle perFrame;
    ~End() {
      self->m_throwButtonSequence.KillAndClear();
      self->StopAimCue();
      perFrame.Dispose();
    }
  } end{this, perFrame};
  co_await Flow()->WaitWhileRunningAsync(token);
}

// One frame of aiming. True means there is nothing left to step: the flow has stopped, or the
// controller or flow is gone.
bool AimState::AimStep() {
  ThrowPhaseController* controller = Context();
  FlowType* flow = Flow();
  if (!controller || !flow) return true;
  // A pause silences the cue but leaves the pitch, the lock and the overrides as they are.
  if (controller->IsPaused()) {
    StopAimCue();
    return !flow->IsRunning();
  }
  engine::InputAction* yawAction = controller->Actions().Yaw();
  engine::InputAction* pitchAction = controller->Actions().Pitch();
  auto setOverride = [](engine::InputAction* action, float value) {
    if (action) action->ApplyParameterOverride(OverrideParameterName, value);
  };
  if (m_inputMode == 0) {
    setOverride(pitchAction, 0.0f);
    setOverride(yawAction, 0.0f);
  } else if (m_inputMode == 1 || m_inputMode == 2) {
    // While no axis is locked neither branch runs, so the overrides last written stay in force
    // until a new lock or mode 0 replaces them.
    if (m_lockedAxis == 1) {
      const bool invert = m_inputMode == 1 ? m_invertYawInMode1 : m_invertYawInMode2;
      setOverride(pitchAction, 0.0f);
      setOverride(yawAction, m_yawOverrideScale * (invert ? -1.0f : 1.0f));
    } else if (m_lockedAxis == 2) {
      setOverride(pitchAction, m_pitchOverrideScale);
      setOverride(yawAction, 0.0f);
    }
  }
  const float y = yawAction ? yawAction->ReadValue<float>() : 0.0f;
  const float p = pitchAction ? pitchAction->ReadValue<float>() : 0.0f;
  const float dt = engine::Time::DeltaTime();
  if (m_yawPivot) m_yawPivot->Rotate(engine::Vector3::Up(), -y * m_yawSpeed * dt, engine::Space::Self);
  const float newPitch = engine::Mathf::Clamp01(p * m_pitchSpeed * dt + m_pitch);
  // Taken before the next line overwrites it, as the cue test below needs the pitch of the step
  // before.
  const float kept = m_previousPitch;
  m_previousPitch = m_pitch = newPitch;
  ApplyPitch();
  // Yaw counts by the strength of its input, pitch by real change. At a limit the clamped pitch
  // stops changing, so pushing on against it lets the cue stop.
  if (std::fabs(y) > 0.5f || newPitch != kept) {
    StartAimCue();
  } else {
    StopAimCue();
  }
  return !flow->IsRunning();
}

}  // namespace game
