#pragma once
// LogWindowBridge: a console window whose showing and hiding show and hide the log window (the object
// of its LogView).

#include "engine/core/Ref.h"
#include "game/debugconsole/DebugWindow.h"
#include "game/debugconsole/LogView.h"

namespace game::debugconsole {

class LogWindowBridge final : public DebugWindow {
 public:
  std::string_view TypeName() const override { return "LogWindowBridge"; }
  void Reflect(engine::Reflector& r) override {
    DebugWindow::Reflect(r);
    r.Field("m_logWindow", m_logWindow);
  }

  engine::Ref<LogView> m_logWindow;

 protected:
  void OnShown() override {
    if (LogView* view = m_logWindow.Get()) view->GetGameObject()->SetActive(true);
  }
  void OnHidden() override {
    if (LogView* view = m_logWindow.Get()) view->GetGameObject()->SetActive(false);
  }
};

}  // namespace game::debugconsole
