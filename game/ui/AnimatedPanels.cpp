/*
 * Implements the play coroutines of the screen views, which differ in whether the list changes
 * before or after the animator's part. Panels go through AnimatorPanelBase for a trigger or a full
 * wait, while the list views fire their trigger directly and mark themselves just opened a frame
 * later. The value list also turns previous and next into wrapped selection, and up and down into
 * value steps.
 */
#include "game/ui/AnimatedPanels.h"

#include "engine/core/Reflector.h"
#include "engine/task/Waits.h"
#include "game/presentation/AnimatorTriggerHelper.h"
#include "game/ui/MenuViewExtensions.h"

namespace game {

void AnimatorPanelBase::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_references", m_references);
}

engine::Object* AnimatorPanelBase::Reference(int index) const {
  // A negative index also gives null; without that test the cast to size_t would turn it into a
  // huge one.
  if (index < 0 || index >= static_cast<int>(m_references.size())) return nullptr;
  return m_references[static_cast<size_t>(index)].Get();
}

engine::Task<> AnimatorPanelBase::WaitAsync(bool open, engine::CancellationToken token) {
  return AnimatorTriggerHelper::SetTriggerAndWaitAsync(*m_animator, open, token);
}

void AnimatorPanelBase::Trigger(bool open) { AnimatorTriggerHelper::SetTrigger(*m_animator, open); }

engine::Task<> TriggerPanel::PlayAsync(bool open, engine::CancellationToken token) {
  (void)token;
  Trigger(open);
  co_return;
}

void MenuPanelBase::Reflect(engine::Reflector& r) {
  AnimatorPanelBase::Reflect(r);
  r.Field("m_menu", m_menu);
}

engine::Task<> MenuPanel::PlayAsync(bool open, engine::CancellationToken token) {
  // The list is touched only after the animation, so a wait that throws leaves it as it was.
  co_await WaitAsync(open, token);
  if (open) {
    m_menu->Show();
    MenuViewExtensions::Select(this, m_menu->CurrentIndex());
  } else {
    m_menu->Reset();
  }
}

engine::Task<> ResetMenuPanel::PlayAsync(bool open, engine::CancellationToken token) {
  // Reset comes before the wait, so the opening animation does not start over the list's old
  // state.
  if (open) m_menu->Reset();
  co_await WaitAsync(open, token);
}

void ValueListView::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_references", m_references);
}

engine::Task<> ValueListView::PlayAsync(bool open, engine::CancellationToken token) {
  AnimatorTriggerHelper::SetTrigger(*m_animator, open);
  if (!open) co_return;
  co_await engine::NextFrame(engine::PlayerLoopTiming::Update, token);
  // Set after the frame, so a cancelled wait leaves the view unmarked.
  SetJustOpened();
}

void ValueListView::MoveUp(MenuCommandSender&, const EndHandler&) { MenuViewExtensions::ChangeValue(this, 0, -1); }
void ValueListView::MoveDown(MenuCommandSender&, const EndHandler&) { MenuViewExtensions::ChangeValue(this, 0, 1); }

void ValueListView::MovePrevious(MenuCommandSender&, const EndHandler&) {
  if (IsEmpty()) return;
  const int count = MenuList()->Count();
  // Adding count keeps the left operand from going negative: with 4 entries, index 0 gives (0 + 4
  // - 1) % 4 = 3.
  MenuViewExtensions::Select(this, (CurrentIndex() + count - 1) % count);
}

void ValueListView::MoveNext(MenuCommandSender&, const EndHandler&) {
  if (IsEmpty()) return;
  const int count = MenuList()->Count();
  // With 4 entries, index 3 gives 4 % 4 = 0, the first entry again.
  MenuViewExtensions::Select(this, (CurrentIndex() + 1) % count);
}

// The token and both listeners are ignored; binding only opens the list.
void WrappingListView::BindHandlers(engine::CancellationToken, MenuItem::Listener, MenuItem::Listener) { MenuList()->Open(); }
void WrappingListView::MoveUp(MenuCommandSender&, const EndHandler& atEnd) { atEnd(); }
void WrappingListView::MoveDown(MenuCommandSender&, const EndHandler& atEnd) { atEnd(); }

void TriggerListView::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  r.Field("m_animator", m_animator);
}

engine::Task<> TriggerListView::PlayAsync(bool open, engine::CancellationToken token) {
  if (!open) co_return;
  m_animator->SetTrigger("Pop");
  co_await engine::NextFrame(engine::PlayerLoopTiming::Update, token);
  SetJustOpened();
}

}  // namespace game
