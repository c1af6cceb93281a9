#pragma once
// DebugConsoleHost: the console's persistent host, made on first use on its own object that survives
// scene loads. AddPage is offered to page providers; it keeps and runs nothing.

#include <functional>

#include "game/debugconsole/DebugMenuBuilder.h"
#include "game/framework/PersistentSingleton.h"

namespace game::debugconsole {

class DebugConsoleHost final : public game::PersistentSingleton<DebugConsoleHost> {
 public:
  using PageBuilder = std::function<void(DebugMenuBuilder&)>;
  std::string_view TypeName() const override { return "DebugConsoleHost"; }
  // Has no effect: the callback is neither kept nor run.
  void AddPage(const PageBuilder& builder) { (void)builder; }

 protected:
  void OnRegistered() override {}
};

}  // namespace game::debugconsole
