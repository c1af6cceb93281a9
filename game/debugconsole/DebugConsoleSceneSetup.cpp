/*
 * Ties the window manager's open state to the console's pages. Start initializes the manager
 * before it opens a window there, then applies the manager's present state to the console and
 * follows later changes through two subscriptions tied to this component. Without a manager it
 * does nothing.
 */
#include "game/debugconsole/DebugConsoleSceneSetup.h"

#include "engine/core/Reflector.h"

namespace game::debugconsole {

void DebugConsoleSceneSetup::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_manager", m_manager);
  r.Field("m_console", m_console);
  r.Field("m_logWindowPrefab", m_logWindowPrefab);
}

void DebugConsoleSceneSetup::Start() {
  DebugWindowManager* manager = m_manager.Get();
  if (!manager) return;
  manager->Initialize();
  if (m_logWindowPrefab) {
    manager->OpenWindow(LogWindowKey, 0, m_logWindowPrefab.Get());
    // Selected now, the window shows whenever the manager opens; closed, the manager hides it.
    manager->Select(LogWindowKey);
    if (!manager->IsOpen()) manager->HideAll();
  }
  // Both callbacks copy this reference and test it when they run.
  engine::Ref<DebugConsoleBootstrap> console = m_console;
  if (console) console->SetShown(manager->IsOpen());
  engine::rx::AddTo(manager->Opened().Subscribe([console](const engine::rx::Unit&) {
    if (console) console->SetShown(true);
  }),
                    this);
  engine::rx::AddTo(manager->Closed().Subscribe([console](const engine::rx::Unit&) {
    if (console) console->SetShown(false);
  }),
                    this);
}

}  // namespace game::debugconsole
