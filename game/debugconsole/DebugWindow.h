#pragma once
// DebugWindow: the base of the console's windows, each with a tab in the manager's tab bar. A window
// attached to its tab starts hidden; Show and Hide call OnShown / OnHidden and colour the tab.
// PanelWindow: a window whose object is active while shown.
// DebugWindowTab: a tab: its button, its label (the title), the graphic coloured by selection, the
// order it is sorted by and its index in the sorted bar.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game::debugconsole {

// A window prefab as a serialisable record.
struct DebugWindowPrefabData {
  engine::Ref<engine::GameObject> m_prefab;
  void Reflect(engine::Reflector& r) { r.Field("m_prefab", m_prefab); }
};

class DebugWindowTab final : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "DebugWindowTab"; }
  void Reflect(engine::Reflector& r) override;

  std::string Title() const { return m_label ? m_label->GetText() : std::string(); }
  void SetTitle(const std::string& title) {
    if (m_label) m_label->SetText(title);
  }
  void SetSelected(bool selected) {
    if (m_graphic) m_graphic->SetColor(selected ? SelectedColor : NormalColor);
  }

  engine::Ref<engine::ui::Button> m_button;
  engine::Ref<engine::ui::Text> m_label;
  engine::Ref<engine::ui::Graphic> m_graphic;
  engine::Color NormalColor{0.25f, 0.25f, 0.3f, 1.0f};
  engine::Color SelectedColor{0.35f, 0.55f, 0.9f, 1.0f};
  int Order = 0;
  int Index = 0;
};

class DebugWindow : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "DebugWindow"; }
  void Reflect(engine::Reflector& r) override;

  // Only the first call has an effect; a shown window is hidden then.
  virtual void Attach(DebugWindowTab* tab);
  void Show();
  void Hide();
  bool IsShown() const noexcept { return m_isShown; }
  std::string Title() const { return m_tab ? m_tab->Title() : std::string(); }
  int Index() const { return m_tab ? m_tab->Index : -1; }
  DebugWindowTab* Tab() const { return m_tab.Get(); }

 protected:
  virtual void OnShown() {}
  virtual void OnHidden() {}

 private:
  bool m_attached = false;
  engine::Ref<DebugWindowTab> m_tab;
  bool m_isShown = true;
};

class PanelWindow final : public DebugWindow {
 public:
  std::string_view TypeName() const override { return "PanelWindow"; }

 protected:
  void OnShown() override { GetGameObject()->SetActive(true); }
  void OnHidden() override { GetGameObject()->SetActive(false); }
};

}  // namespace game::debugconsole
