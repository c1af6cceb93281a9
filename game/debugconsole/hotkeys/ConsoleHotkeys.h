#pragma once
// ConsoleHotkeys: a console trigger driven by two input actions of its own (bindings in the scene):
// the open action opens the closed console when performed, the close action closes the open console
// when started. The actions are enabled only while the component is.

#include "engine/input/InputActionField.h"
#include "game/debugconsole/ConsoleTrigger.h"

namespace game::debugconsole {

class ConsoleHotkeys final : public ConsoleTrigger {
 public:
  std::string_view TypeName() const override { return "ConsoleHotkeys"; }
  void Reflect(engine::Reflector& r) override;
  void Setup(DebugWindowManager* manager) override;
  void DestroySelf();

  engine::InputActionField m_openAction;
  engine::InputActionField m_closeAction;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace game::debugconsole
