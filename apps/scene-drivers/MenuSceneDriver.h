#pragma once
// MenuSceneDriver: plays a front-end screen in scenes/menus. Its main menu has a start entry (opens
// the choice dialog), three option rows (a labelled volume, a window mode text, a localised
// language), the information pages and quit (opens the quit confirmation). The dialog, the quit
// confirmation and the pages are loaded by key when opened and released when closed. Input is one
// InputBinder chain per frame over the game's action map: up and down (repeating) move, left and
// right (repeating) change a row's value or turn a page, confirm submits, back closes the open view.
// The pointer selects and submits entries through their own events.

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/services/input/ActionMapScope.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/MenuPages.h"
#include "game/ui/ScreenViewExtensions.h"
#include "game/ui/ScrollWidgets.h"
#include "game/ui/TweenPanel.h"
#include "game/ui/ValueSelectorMenuItem.h"

namespace game {

class MenuSceneDriver final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(MenuSceneDriver)
  void Reflect(engine::Reflector& r) override;

  // Which view is open over the menu.
  enum class Open { None, Dialog, Quit, Info };
  Open OpenView() const noexcept { return m_open; }
  const std::string& Status() const noexcept { return m_statusText; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task<> OpenMenuAsync();
  engine::Task<> OpenDialogAsync();
  engine::Task<> OpenQuitAsync();
  engine::Task<> OpenInfoAsync();
  engine::Task<> CloseAsync();
  void SetStatus(const std::string& text);
  // The choice dialog's answer (pointer or confirm).
  void OnChoice(MenuItem* item);
  IMenuView* TopMenu() const;

  engine::Ref<MenuPanel> m_menu;
  engine::Ref<ButtonMenuItem> m_start, m_info, m_quit;
  engine::Ref<LabeledValueSelectorMenuItem> m_volume;
  engine::Ref<TextValueSelectorMenuItem> m_window;
  engine::Ref<LocalizedValueSelectorMenuItem> m_language;
  engine::Ref<engine::ui::Text> m_status;
  engine::Ref<TweenPanel> m_fade;
  engine::Ref<engine::Transform> m_viewParent;

  ActionMapScope m_input;
  Open m_open = Open::None;
  bool m_busy = false;
  std::string m_statusText;
  LoadedView<MenuPageA> m_dialog;
  LoadedView<MenuPageC> m_quitView;
  LoadedView<ScrollPageSwitcher> m_pages;
  engine::CancellationTokenSource m_life;
};

}  // namespace game
