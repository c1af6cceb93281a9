/*
 * A stage event enters at OnStageEvent, passes through ActivateByCode to the first matching
 * preset, and ends in Revert and Apply calls on entries. Presets reach back to their attacher
 * through the raw m_owner pointer, so activating one before that pointer is filled in does
 * nothing. The attacher's m_current index links one activation to the next by telling which
 * entries to revert.
 */
#include "game/presentation/ConstraintAttacher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "game/gameplay/StageEventMessage.h"

namespace game {

void AttachEntry::Reflect(engine::Reflector& r) {
  r.Field("m_name", m_name);
  r.Field("m_activeOnApply", m_activeOnApply);
  r.Field("m_activeOnRevert", m_activeOnRevert);
  r.Field("m_constraint", m_constraint);
  r.Field("m_animator", m_animator);
  r.Field("m_trigger", m_trigger);
  r.Field("m_source", m_source);
}

void AttachEntry::Apply() {
  if (m_constraint) m_constraint->GetGameObject()->SetActive(m_activeOnApply);
  // An entry without a constraint can still fire its trigger; one that hides on apply never does.
  if (m_animator && m_activeOnApply) m_animator->SetTrigger(m_trigger);
  if (!m_constraint) return;
  engine::ConstraintSource source;
  source.sourceTransform = m_source;
  source.weight = 1;
  // Only source 0 is written, so further sources on the constraint stay as they are.
  if (m_constraint->SourceCount() > 0) {
    m_constraint->SetSource(0, source);
  } else {
    m_constraint->AddSource(source);
  }
}

void AttachEntry::Revert() {
  if (m_constraint) m_constraint->GetGameObject()->SetActive(m_activeOnRevert);
}

void AttachPreset::Reflect(engine::Reflector& r) {
  r.Field("m_name", m_name);
  r.Field("m_code", m_code);
  r.Field("m_entries", m_entries);
}

bool AttachPreset::TryActivate(int32_t code) {
  if (code != m_code) return false;
  Activate();
  return true;
}

void AttachPreset::Activate() {
  if (!m_owner) return;
  if (AttachPreset* current = m_owner->Current()) {
    for (AttachEntry& e : current->m_entries) e.Revert();
  }
  // While the new entries apply, Current() is null, so an Apply that throws leaves no preset
  // marked as applied.
  m_owner->m_current = -1;
  for (AttachEntry& e : m_entries) e.Apply();
  // Pointer subtraction gives the index (third element: 2). It holds only for a preset stored in
  // the owner's own vector, not for a copy.
  m_owner->m_current = static_cast<int>(this - m_owner->m_presets.data());
}

void AttachPreset::RevertCurrent() {
  AttachPreset* current = m_owner ? m_owner->Current() : nullptr;
  if (!current) return;
  // As m_current is kept, the next Activate reverts these entries again.
  for (AttachEntry& e : current->m_entries) e.Revert();
}

void ConstraintAttacher::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_presets", m_presets);
}

void ConstraintAttacher::Awake() {
  for (AttachPreset& p : m_presets) p.m_owner = this;
}

void ConstraintAttacher::Start() {
  for (AttachPreset& p : m_presets) p.m_owner = this;
  m_listener = MessageChannel<IStageEvent>::Subscribe<ConstraintAttacher>(this, &OnStageEvent);
}

void ConstraintAttacher::OnDestroy() { m_listener.Dispose(); }

void ConstraintAttacher::OnStageEvent(IStageEvent* message, ConstraintAttacher* self) {
  if (message) self->ActivateByCode(message->Code());
}

void ConstraintAttacher::ActivateByCode(int32_t code) {
  for (AttachPreset& p : m_presets) {
    // Set here too, because presets may join the list through Presets() after Start.
    p.m_owner = this;
    if (p.m_code == code) {
      p.Activate();
      return;
    }
  }
}

}  // namespace game
