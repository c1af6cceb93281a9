#pragma once
// AnimatedMenuPanel: a menu list view whose opening and closing are shown by the panel's own
// animator. Opening fires the show trigger, shows the list and selects its current entry again in
// the same call, without the cursor cue; closing fires the hide trigger and closes the list (the
// current index stays). The returned task is complete when the call returns; it does not wait for
// the animation, and a missing animator or list fails the task, not the call. The token is not
// looked at.

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/ui/MenuListView.h"

namespace game {

class AnimatedMenuPanel : public MenuListView {
 public:
  ENGINE_TYPE_NAME(AnimatedMenuPanel)
  void Reflect(engine::Reflector& r) override;

  engine::Animator* GetAnimator() const noexcept { return m_animator.Get(); }
  void SetAnimator(engine::Animator* animator) { m_animator = engine::Ref<engine::Animator>(animator); }

  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;

 private:
  engine::Ref<engine::Animator> m_animator;
};

}  // namespace game
