#pragma once
// Screen views whose own behaviour is how they open and close (IAnimatedView::PlayAsync). "Wait"
// below is the trigger-and-wait of AnimatorTriggerHelper (show or hide trigger, then until that
// animation has played); "trigger" sets the trigger only. A missing animator or menu list is a
// NullReferenceException.
//   AnimatedPanel, ModeBAnimatedPanel  open: wait             close: wait
//   TriggerPanel, LoadingView          open: trigger (at once) close: trigger (at once); token ignored
//   ContinueMenuPanel, MenuPanel       open: wait, show the list, select its current index
//                                      close: wait, reset the list
//   ResetMenuPanel                     open: reset the list, then wait   close: wait
//   ValueListView, WrappingListView    open: trigger, one frame, just opened   close: trigger
//   TriggerListView                    open: trigger "Pop", one frame, just opened   close: nothing
// The menu panels are IMenuViews over their list; they leave the current index to the interface's
// default (0), so a reselect selects their first entry. The list views navigate with wrap-around
// left and right; ValueListView steps values up and down, WrappingListView calls the end handler.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/IAnimatedView.h"
#include "game/ui/IMenuView.h"
#include "game/ui/MenuListController.h"
#include "game/ui/MenuListView.h"

namespace game {

// Shared fields of the panels: the animator, and references the screens read.
class AnimatorPanelBase : public engine::MonoBehaviour, public IAnimatedView {
 public:
  void Reflect(engine::Reflector& r) override;
  engine::Animator* GetAnimator() const { return m_animator.Get(); }
  void SetAnimator(engine::Animator* animator) { m_animator = animator; }
  // The panel's further references, read-only for the screens (null past the end).
  engine::Object* Reference(int index) const;

 protected:
  engine::Task<> WaitAsync(bool open, engine::CancellationToken token);
  void Trigger(bool open);

  engine::Ref<engine::Animator> m_animator;
  std::vector<engine::Ref<engine::Object>> m_references;
};

class AnimatedPanel : public AnimatorPanelBase {
 public:
  ENGINE_TYPE_NAME(AnimatedPanel)
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override { return WaitAsync(open, token); }
};

class ModeBAnimatedPanel final : public AnimatedPanel {
 public:
  ENGINE_TYPE_NAME(ModeBAnimatedPanel)
};

class TriggerPanel : public AnimatorPanelBase {
 public:
  ENGINE_TYPE_NAME(TriggerPanel)
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
};

class LoadingView final : public TriggerPanel {
 public:
  ENGINE_TYPE_NAME(LoadingView)
};

class MenuPanelBase : public AnimatorPanelBase, public IMenuView {
 public:
  void Reflect(engine::Reflector& r) override;
  MenuListController* MenuList() const override { return m_menu.Get(); }
  void Execute(const ViewCommand& command) override { m_menu->Execute(command); }
  void Open() { m_menu->Open(); }
  void SetMenu(MenuListController* menu) { m_menu = menu; }

 protected:
  engine::Ref<MenuListController> m_menu;
};

class MenuPanel : public MenuPanelBase {
 public:
  ENGINE_TYPE_NAME(MenuPanel)
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
};

class ContinueMenuPanel final : public MenuPanel {
 public:
  ENGINE_TYPE_NAME(ContinueMenuPanel)
};

class ResetMenuPanel final : public MenuPanelBase {
 public:
  ENGINE_TYPE_NAME(ResetMenuPanel)
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
};

class ValueListView : public MenuListView {
 public:
  ENGINE_TYPE_NAME(ValueListView)
  void Reflect(engine::Reflector& r) override;
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  void MoveUp(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MoveDown(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MovePrevious(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MoveNext(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void SetAnimator(engine::Animator* animator) { m_animator = animator; }

 protected:
  engine::Ref<engine::Animator> m_animator;
  std::vector<engine::Ref<engine::Object>> m_references;
};

class WrappingListView final : public ValueListView {
 public:
  ENGINE_TYPE_NAME(WrappingListView)
  void BindHandlers(engine::CancellationToken token, MenuItem::Listener onSelected, MenuItem::Listener onSubmitted) override;
  void MoveUp(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MoveDown(MenuCommandSender& sender, const EndHandler& atEnd) override;
};

class TriggerListView final : public MenuListView {
 public:
  ENGINE_TYPE_NAME(TriggerListView)
  void Reflect(engine::Reflector& r) override;
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  void SetAnimator(engine::Animator* animator) { m_animator = animator; }

 private:
  engine::Ref<engine::Animator> m_animator;
};

}  // namespace game
