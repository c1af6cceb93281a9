/*
 * Registers ConsoleHotkeys with the engine's type registry under the name its TypeName returns.
 */
#include "engine/core/TypeRegistry.h"
#include "game/debugconsole/hotkeys/ConsoleHotkeys.h"

namespace engine {

void RegisterTypes_game_debugconsole_hotkeys() {
  TypeRegistry::Register<game::debugconsole::ConsoleHotkeys>("ConsoleHotkeys");
}

}  // namespace engine
