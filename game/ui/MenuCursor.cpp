/*
 * Places the cursor by moving its own transform and fires its animator triggers through Play; each
 * trigger hash is computed once, on first use.
 */
#include "game/ui/MenuCursor.h"

#include "engine/core/Reflector.h"
#include "game/ui/MenuItem.h"

namespace game {

void MenuCursor::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_animator", m_animator);
}

int MenuCursor::MoveTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Move");
  return hash;
}

int MenuCursor::HideTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Hide");
  return hash;
}

// Copies the position once. The cursor does not follow an anchor that moves later, so a layout
// change needs another call.
void MenuCursor::MoveTo(const MenuItem& entry) { GetTransform()->SetPosition(entry.Anchor()->Position()); }

void MenuCursor::MoveToAndPlay(const MenuItem& entry) {
  MoveTo(entry);
  Play(MoveTriggerHash());
}

void MenuCursor::Hide() { Play(HideTriggerHash()); }

// A cursor without an animator still moves; it only plays nothing.
void MenuCursor::Play(int hash) {
  engine::Animator* animator = m_animator.Get();
  if (animator && animator->GetGameObject()->ActiveInHierarchy()) animator->SetTrigger(hash);
}

}  // namespace game
