#pragma once
// Two small panels that screens load and drive.
//   DataInfoPanel: the reward page of the selection screen. SetData shows, for an achievement, the
//     object it rewards (icon, name, category) and the achievement's condition text; ShowAsync shows
//     a page number ("page" of the dataviews table with {page} = index + 1), fires the "Page"
//     trigger, selects the menu's entry again and, one frame later, sets Ready (which stays set).
//     PlayAsync shows or hides the root at once. Commands go to its menu; its current index as a
//     menu view is always 0. An achievement or reward row that the tables lack, or a reward without
//     cached assets, logs an error and leaves the rest of the panel as it was.
//   RelayMenuPanel: a front-end menu panel whose relay entry submits another entry (the target's
//     own submit). Its current index as a menu view is its fixed Value, so a reselect selects the
//     entry at Value. Opening waits for the show animation, shows the menu and selects the menu's
//     own current entry; closing waits for the hide animation and resets the menu (entry 0 next).

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/IAnimatedView.h"
#include "game/ui/IMenuView.h"
#include "game/ui/ISelectionView.h"
#include "game/ui/MenuListController.h"

namespace game {

class DataInfoPanel final : public engine::MonoBehaviour, public IMenuView, public IAnimatedView, public ISelectionView {
 public:
  ENGINE_TYPE_NAME(DataInfoPanel)
  void Reflect(engine::Reflector& r) override;

  static constexpr std::string_view PageTable = "dataviews";
  static constexpr std::string_view PageEntry = "page";
  static constexpr std::string_view PageTrigger = "Page";

  void SetData(std::string_view achievementId);
  // Started without being awaited by the screens.
  engine::Task<> ShowAsync(int pageIndex);
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  MenuListController* MenuList() const override { return m_menu.Get(); }
  void Execute(const ViewCommand& command) override;
  void Open();
  // The selection screen's view (ISelectionView): SetData, ShowAsync and Ready.
  void FillFor(const std::string& achievementId) override { SetData(achievementId); }
  engine::Task<> ShowChoiceAsync(int position) override { return ShowAsync(position); }
  bool IsChoiceShown() const override { return m_ready; }

  engine::Component* ScreenRefA() const { return m_screenRefA.Get(); }
  engine::Component* ScreenRefB() const { return m_screenRefB.Get(); }
  engine::Component* ScreenRefC() const { return m_screenRefC.Get(); }
  MenuListController* Menu() const { return m_menu.Get(); }
  bool Shown() const noexcept { return m_shown; }
  bool Ready() const noexcept { return m_ready; }

  // Scene references (tests set them here).
  void SetRoot(engine::Component* root) { m_root = engine::Ref<engine::Component>(root); }
  void SetIcon(engine::ui::Image* icon) { m_icon = engine::Ref<engine::ui::Image>(icon); }
  void SetTexts(engine::ui::Text* category, engine::ui::Text* name, engine::ui::Text* condition, engine::ui::Text* page);
  void SetMenu(MenuListController* menu) { m_menu = engine::Ref<MenuListController>(menu); }
  void SetAnimator(engine::Animator* animator) { m_animator = engine::Ref<engine::Animator>(animator); }

 private:
  engine::Ref<engine::Component> m_root;
  engine::Ref<engine::ui::Image> m_icon;
  engine::Ref<engine::ui::Text> m_categoryText, m_nameText, m_conditionText;
  engine::Ref<engine::Component> m_screenRefA, m_screenRefB, m_screenRefC;
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<MenuListController> m_menu;
  engine::Ref<engine::ui::Text> m_pageText;
  bool m_shown = false;
  bool m_ready = false;
};

class RelayMenuPanel final : public engine::MonoBehaviour, public IMenuView, public IAnimatedView {
 public:
  ENGINE_TYPE_NAME(RelayMenuPanel)
  void Reflect(engine::Reflector& r) override;

  int CurrentIndex() const override { return m_value; }
  MenuListController* MenuList() const override { return m_menu.Get(); }
  void Execute(const ViewCommand& command) override;
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;

  engine::Component* RefA() const { return m_refA.Get(); }
  engine::Component* RefB() const { return m_refB.Get(); }
  engine::Component* RefC() const { return m_refC.Get(); }
  MenuListController* Menu() const { return m_menu.Get(); }
  int Value() const noexcept { return m_value; }

  // Scene references (tests set them here).
  void SetMenu(MenuListController* menu) { m_menu = engine::Ref<MenuListController>(menu); }
  void SetAnimator(engine::Animator* animator) { m_animator = engine::Ref<engine::Animator>(animator); }
  void SetRelay(ButtonMenuItem* entry, MenuItem* target);
  void SetValue(int value) { m_value = value; }

 protected:
  // Wires the relay entry and opens the menu.
  void Start() override;

 private:
  engine::Ref<MenuListController> m_menu;
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::Component> m_refA, m_refB, m_refC;
  engine::Ref<MenuItem> m_relayTarget;
  engine::Ref<ButtonMenuItem> m_relayEntry;
  int m_value = 0;
};

}  // namespace game
