/*
 * Runs the shown or hidden state of a window, calling the subclass hook first, then changing the
 * flag and the tab colour.
 */
#include "game/debugconsole/DebugWindow.h"

#include "engine/core/Reflector.h"

namespace game::debugconsole {

void DebugWindowTab::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_button", m_button);
  r.Field("m_label", m_label);
  r.Field("m_graphic", m_graphic);
  r.Field("NormalColor", NormalColor);
  r.Field("SelectedColor", SelectedColor);
  r.Field("Order", Order);
}

void DebugWindow::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_tab", m_tab);
}

void DebugWindow::Attach(DebugWindowTab* tab) {
  if (m_attached) return;
  m_attached = true;
  m_tab = tab;
  // The flag starts true, so the first Attach runs OnHidden, which for a PanelWindow deactivates
  // its object.
  if (m_isShown) {
    OnHidden();
    m_isShown = false;
    if (m_tab) m_tab->SetSelected(false);
  }
}

void DebugWindow::Show() {
  if (m_isShown) return;
  // IsShown still returns false inside OnShown, because the flag changes after the hook.
  OnShown();
  m_isShown = true;
  if (m_tab) m_tab->SetSelected(true);
}

void DebugWindow::Hide() {
  if (!m_isShown) return;
  OnHidden();
  m_isShown = false;
  if (m_tab) m_tab->SetSelected(false);
}

}  // namespace game::debugconsole
