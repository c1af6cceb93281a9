#pragma once
// MenuCursor: the marker placed on a menu list's current entry. Its animator has the triggers "Move"
// (played when the cursor moves to an entry) and "Hide".

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class MenuItem;

class MenuCursor final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(MenuCursor)
  void Reflect(engine::Reflector& r) override;

  static int MoveTriggerHash();
  static int HideTriggerHash();

  // Puts the cursor at the world position of the entry's anchor.
  void MoveTo(const MenuItem& entry);
  // MoveTo, then the move trigger when the animator's object is active in the hierarchy.
  void MoveToAndPlay(const MenuItem& entry);
  // The hide trigger when the animator's object is active in the hierarchy; deactivates nothing.
  void Hide();

  engine::Animator* GetAnimator() const { return m_animator.Get(); }
  void SetAnimator(engine::Animator* animator) { m_animator = animator; }

 private:
  void Play(int hash);
  engine::Ref<engine::Animator> m_animator;
};

}  // namespace game
