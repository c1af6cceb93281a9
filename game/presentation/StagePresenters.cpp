/*
 * Reacts to zone and result phase messages by showing, moving and hiding stage objects, and
 * toggles a facing indicator by polling. For the zone presenter a phase start clears the claim,
 * the first reported target is then claimed and followed in LateUpdate, and the phase end releases
 * it. The target reference and the claim flag are separate: Release drops the target but keeps the
 * claim, so a second report in the same phase is refused.
 */
#include "game/presentation/StagePresenters.h"

#include "engine/anim/Constraint.h"
#include "engine/core/Reflector.h"
#include "engine/render/Camera.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/ZoneMessages.h"

namespace game {

void FacingIndicator::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_indicator", m_indicator);
  r.Field("m_target", m_target);
  r.Field("m_threshold", m_threshold);
}

void FacingIndicator::Update() {
  if (!m_target || !m_indicator) return;
  engine::Vector3 f = m_target->Forward();
  // Height is removed before normalising, so looking up or down does not weaken the match.
  f.y = 0;
  f = engine::Vector3::Normalize(f);
  engine::Vector3 p = GetTransform()->Position();
  p.y = 0;
  p = engine::Vector3::Normalize(p);
  // Both vectors have unit length, so the dot product is the cosine of the angle between them; the
  // default threshold of 0.3 accepts up to about 72 degrees to either side.
  const bool facing = engine::Vector3::Dot(f, p) >= m_threshold;
  // SetActive is called just when the state has to change, not on every frame.
  const bool active = m_indicator->ActiveSelf();
  if (active && !facing) m_indicator->SetActive(false);
  else if (!active && facing) m_indicator->SetActive(true);
}

void MaskedZonePresenter::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_mover", m_mover);
  r.Field("m_anchor", m_anchor);
  r.Field("ShowTrigger", ShowTrigger);
  r.Field("HideTrigger", HideTrigger);
  r.Field("IdleStateName", IdleStateName);
}

void MaskedZonePresenter::Start() {
  // The animator is looked up once, on the mover's own game object; without one the triggers are
  // skipped but claiming and following still work.
  if (m_mover) m_animator = engine::Ref<engine::Animator>(m_mover->GetGameObject()->GetComponent<engine::Animator>());
  m_zoneListener = MessageChannel<MaskedZoneMessage>::Subscribe<MaskedZonePresenter>(this, &OnZoneMessage);
  m_resultListener = MessageChannel<ResultPhaseMessage>::Subscribe<MaskedZonePresenter>(this, &OnResultMessage);
  m_started = true;
}

void MaskedZonePresenter::OnDestroy() {
  m_zoneListener.Dispose();
  m_resultListener.Dispose();
}

void MaskedZonePresenter::OnZoneMessage(MaskedZoneMessage* message, MaskedZonePresenter* self) {
  if (message) self->OnMaskedZone(message->Value().Get());
}

void MaskedZonePresenter::OnResultMessage(ResultPhaseMessage* message, MaskedZonePresenter* self) {
  if (message) self->OnResultPhase(message->Value());
}

void MaskedZonePresenter::OnMaskedZone(engine::Transform* target) {
  // Only a result presentation opens the presenter for a report: during play the zone lies under the
  // objects the player throws, and a claimed object is taken out of the play when it is released.
  if (!m_resultPhase || m_target || m_claimed || !target) return;
  m_claimed = true;
  m_target = engine::Ref<engine::Transform>(target);
  if (m_mover) {
    const engine::Vector3 position = target->Position();
    engine::Camera* camera = engine::Camera::Main();
    // With no main camera the viewpoint is put one unit behind the target, so the mover faces
    // along world forward.
    const engine::Vector3 from = camera ? camera->GetTransform()->Position() : position - engine::Vector3::Forward();
    const engine::Vector3 direction = position - from;
    m_mover->SetPosition(position);
    // A camera at the target's position leaves no direction to look along, so the mover keeps its
    // rotation.
    if (direction.SqrMagnitude() > 1e-12f) m_mover->SetRotation(engine::Quaternion::LookRotation(direction, engine::Vector3::Up()));
  }
  if (m_animator) m_animator->SetTrigger(ShowTrigger);
}

void MaskedZonePresenter::OnResultPhase(bool value) {
  m_resultPhase = value;
  if (value) {
    // Allows one new claim for this phase. A target that is still held is not dropped here and
    // keeps blocking new reports.
    m_claimed = false;
    return;
  }
  // Released before the trigger is set, so the reported object is already inactive when the hide
  // animation is asked for.
  Release();
  if (m_animator) m_animator->SetTrigger(HideTrigger);
}

void MaskedZonePresenter::SettleCheck() {
  if (m_resultPhase || !m_animator) return;
  // Outside a phase the idle state is the resting state; until the animator reports it, the hide
  // trigger is set again on each late update.
  if (m_animator->GetCurrentAnimatorStateInfo(0).IsName(IdleStateName)) return;
  Release();
  m_animator->SetTrigger(HideTrigger);
}

void MaskedZonePresenter::FollowTarget() {
  if (m_target && m_mover) m_mover->SetPosition(m_target->Position());
}

void MaskedZonePresenter::AttachTarget() {
  if (!m_target) return;
  if (auto* logic = m_target->GetGameObject()->GetComponentInParent<ThrowableObject>()) logic->SetEnabled(false);
  if (m_anchor) m_anchor->SetRotation(m_target->Rotation());
  engine::Transform* parent = m_target->Parent();
  auto* constraint = parent ? parent->GetGameObject()->GetComponent<engine::ParentConstraint>() : nullptr;
  if (constraint && m_anchor) {
    // The parent's constraint gets the anchor as a source of full weight, after the anchor has
    // taken the target's rotation.
    engine::ConstraintSource source;
    source.sourceTransform = m_anchor;
    source.weight = 1;
    constraint->AddSource(source);
  }
}

void MaskedZonePresenter::Release() {
  if (!m_target) return;
  // The parent is switched off, not the target itself; a target without a parent stays visible and
  // is merely let go.
  if (engine::Transform* parent = m_target->Parent()) parent->GetGameObject()->SetActive(false);
  m_target = {};
}

void MaskedZonePresenter::LateUpdate() {
  if (!m_started) return;
  // Settling comes first because it may release the target, and a released target must not move
  // the mover any more.
  SettleCheck();
  FollowTarget();
}

void ResultPhaseHider::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_target", m_target);
}

void ResultPhaseHider::Start() {
  m_listener = MessageChannel<ResultPhaseMessage>::Subscribe<ResultPhaseHider>(this, &OnResultMessage);
}

void ResultPhaseHider::OnDestroy() { m_listener.Dispose(); }

void ResultPhaseHider::OnResultMessage(ResultPhaseMessage* message, ResultPhaseHider* self) {
  if (message && self->m_target) self->m_target->SetActive(!message->Value());
}

}  // namespace game
