#include "engine/core/TypeRegistry.h"
#include "game/debugconsole/LogView.h"

namespace engine {

void RegisterTypes_game_debugconsole() {
  TypeRegistry::Register<game::debugconsole::LogView>("LogView");
  TypeRegistry::Register<game::debugconsole::LogRow>("LogRow");
}

}  // namespace engine
