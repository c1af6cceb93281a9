/*
 * Fires the panel's animator trigger and then shows or closes its list, all without suspending, so
 * callers see the list's new state at once.
 */
#include "game/ui/AnimatedMenuPanel.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "game/presentation/AnimatorTriggerHelper.h"
#include "game/ui/MenuViewExtensions.h"

namespace game {

void AnimatedMenuPanel::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  r.Field("m_animator", m_animator);
}

engine::Task<> AnimatedMenuPanel::PlayAsync(bool open, engine::CancellationToken token) {
  (void)token;
  engine::Animator* animator = m_animator.Get();
  if (!animator) throw engine::NullReferenceException("AnimatedMenuPanel: no animator");
  AnimatorTriggerHelper::SetTrigger(*animator, open);
  ObjectListPanel* list = List();
  // Checked after the trigger, so a panel without a list has already started its animation when
  // the task fails.
  if (!list) throw engine::NullReferenceException("AnimatedMenuPanel: no menu list");
  if (open) {
    list->Show();
    SetJustOpened();  // the select below plays no cursor cue
    MenuViewExtensions::Select(this, list->CurrentIndex());
  } else {
    list->Close();
  }
  co_return;
}

}  // namespace game
