#pragma once
// DebugConsoleSceneSetup: puts the console together in its scene: at start it opens the log window in
// the window manager and selects it, and it shows the console's pages while the manager is open and
// hides them while it is closed.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/debugconsole/DebugConsoleBootstrap.h"
#include "game/debugconsole/DebugWindowManager.h"

namespace game::debugconsole {

class DebugConsoleSceneSetup final : public engine::MonoBehaviour {
 public:
  static constexpr const char* LogWindowKey = "Log";

  std::string_view TypeName() const override { return "DebugConsoleSceneSetup"; }
  void Reflect(engine::Reflector& r) override;

  engine::Ref<DebugWindowManager> m_manager;
  engine::Ref<DebugConsoleBootstrap> m_console;
  engine::Ref<engine::GameObject> m_logWindowPrefab;

 protected:
  void Start() override;
};

}  // namespace game::debugconsole
