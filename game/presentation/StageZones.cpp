/*
 * Turns trigger enters into messages and steers a virtual camera from them. The two trigger zones
 * store the entering transform in a message of their own. The camera zone, subscribed from Start
 * to OnDestroy, holds on to the first transform it receives until a result phase message with a
 * false value releases it, and each Update tests that transform against the bounds.
 */
#include "game/presentation/StageZones.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Reflector.h"
#include "game/framework/MessageChannel.h"

namespace game {

void PlayEndZone::OnTriggerEnter(engine::Collider& other) {
  m_message.SetValue(engine::Ref<engine::Transform>(other.GetTransform()));
}

void MaskedTriggerZone::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_layerMask", m_layerMask);
}

void MaskedTriggerZone::OnTriggerEnter(engine::Collider& other) {
  const int layer = other.GetGameObject()->Layer();
  // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
  // more is undefined. A mask of 5 (bits 0 and 2) passes layers 0 and 2 and drops layer 1; the
  // default mask 0 drops every layer.
  if (layer < 0 || layer > 31 || (m_layerMask & (1u << layer)) == 0) return;
  m_message.SetValue(engine::Ref<engine::Transform>(other.GetTransform()));
}

void CameraFollowZone::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_followConstraint", m_followConstraint);
  r.Field("m_camera", m_camera);
  r.Field("m_bounds", m_bounds);
}

void CameraFollowZone::Start() {
  m_resultListener = MessageChannel<ResultPhaseMessage>::Subscribe<CameraFollowZone>(
      this, [](ResultPhaseMessage* m, CameraFollowZone* self) { self->OnResultPhase(*m); });
  m_endListener = MessageChannel<PlayEndZoneMessage>::Subscribe<CameraFollowZone>(
      this, [](PlayEndZoneMessage* m, CameraFollowZone* self) { self->OnZoneEntered(*m); });
}

void CameraFollowZone::OnDestroy() {
  m_resultListener.Dispose();
  m_endListener.Dispose();
}

void CameraFollowZone::OnZoneEntered(const PlayEndZoneMessage& message) {
  // Later enters are ignored while an object is tracked, so the camera does not jump between
  // objects.
  if (m_tracked) return;
  m_tracked = message.Value();
  if (!m_followConstraint) return;
  const engine::ConstraintSource source{m_tracked, 1.0f};
  // Overwriting source 0 keeps the previous play's object from staying on as a second source.
  if (m_followConstraint->SourceCount() > 0) {
    m_followConstraint->SetSource(0, source);
    m_followConstraint->SetConstraintActive(true);
  } else {
    m_followConstraint->AddSource(source);
  }
}

void CameraFollowZone::OnResultPhase(const ResultPhaseMessage& message) {
  if (!message.Value() && m_tracked) m_tracked = engine::Ref<engine::Transform>();
}

void CameraFollowZone::UpdateFollow() {
  engine::Transform* tracked = m_tracked.Get();
  if (!tracked || !m_camera) return;
  // Null is written too, so leaving the bounds detaches the camera.
  engine::Transform* target = nullptr;
  if (m_bounds && m_followConstraint && m_bounds->Bounds().Contains(tracked->Position()))
    target = m_followConstraint->GetTransform();
  m_camera->SetLookAt(target);
  m_camera->SetFollow(target);
}

void ToggleableSceneObject::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_target", m_target);
}

engine::Task<> ToggleableSceneObject::SetActiveAsync(bool shown) {
  if (m_target) m_target->GetGameObject()->SetActive(shown);
  return engine::Task<>::CompletedTask();
}

bool ToggleableSceneObject::IsActive() const { return m_target && m_target->GetGameObject()->ActiveSelf(); }

}  // namespace game
