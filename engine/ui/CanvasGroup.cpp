/*
 * Combines group settings by walking from an object up to the hierarchy root, with no cached
 * result. Changes reach the rest of the interface through UiSystem, as dirty batches,
 * interactability notices or both.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void CanvasGroup::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_Alpha", m_alpha);
  r.Field("m_Interactable", m_interactable);
  r.Field("m_BlocksRaycasts", m_blocksRaycasts);
  r.Field("m_IgnoreParentGroups", m_ignoreParentGroups);
  if (r.Purpose() == ReflectPurpose::Load) UiSystem::SetBatchDirty();
}

void CanvasGroup::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha == m_alpha) return;
  m_alpha = alpha;
  UiSystem::SetBatchDirty();
}

void CanvasGroup::SetInteractable(bool value) {
  if (value == m_interactable) return;
  m_interactable = value;
  UiSystem::NotifyInteractableChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
  m_blocksRaycasts = value;
  UiSystem::SetBatchDirty();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  m_ignoreParentGroups = value;
  UiSystem::SetBatchDirty();
}

// Disabled groups are skipped, and an object without groups keeps the defaults. Alpha 0.5 below a
// group of 0.8 gives 0.4, or 0.5 if the lower group ignores its parents.
CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
  Effect e;
  for (const Transform* t = go->GetTransform(); t; t = t->Parent()) {
    for (auto* g : t->GetGameObject()->GetComponents<CanvasGroup>()) {
      if (!g->IsActiveAndEnabled()) continue;
      e.alpha *= g->m_alpha;
      e.interactable = e.interactable && g->m_interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->m_blocksRaycasts;
      // Returns only after this group's own values are folded in; later groups on the same object
      // are skipped too.
      if (g->m_ignoreParentGroups) return e;
    }
  }
  return e;
}

void CanvasGroup::OnEnable() {
  UiSystem::SetBatchDirty();
  UiSystem::NotifyInteractableChanged();
}
void CanvasGroup::OnDisable() {
  UiSystem::SetBatchDirty();
  UiSystem::NotifyInteractableChanged();
}

}  // namespace engine::ui
