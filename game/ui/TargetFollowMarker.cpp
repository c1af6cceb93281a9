/*
 * Copies the card's position to the marker at every Update, and switches the marker off once the
 * card reference no longer resolves.
 */
#include "game/ui/TargetFollowMarker.h"

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace game {

void TargetFollowMarker::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_marker", m_marker);
}

// Passing null clears the target and disables the marker at once, without waiting for Update.
void TargetFollowMarker::SetTarget(ItemDataBinding* target) {
  m_target = engine::Ref<ItemDataBinding>(target);
  if (m_marker) m_marker->SetEnabled(static_cast<bool>(m_target));
}

void TargetFollowMarker::Update() {
  if (!m_marker) return;
  if (!m_target) {
    m_marker->SetEnabled(false);
    return;
  }
  m_marker->GetTransform()->SetPosition(m_target->GetTransform()->Position());
}

}  // namespace game
