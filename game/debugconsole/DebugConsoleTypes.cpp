/*
 * Enters the console's scene types in the engine's type registry, each under a string equal to its
 * class name.
 */
#include "engine/core/TypeRegistry.h"
#include "game/debugconsole/ConsoleTrigger.h"
#include "game/debugconsole/DateTimeEditor.h"
#include "game/debugconsole/DebugConsoleBootstrap.h"
#include "game/debugconsole/DebugConsoleHost.h"
#include "game/debugconsole/DebugConsoleSceneSetup.h"
#include "game/debugconsole/DebugMenuBuilder.h"
#include "game/debugconsole/DebugMenuItem.h"
#include "game/debugconsole/DebugPage.h"
#include "game/debugconsole/DebugToggleSwitch.h"
#include "game/debugconsole/DebugWindow.h"
#include "game/debugconsole/DebugWindowManager.h"
#include "game/debugconsole/LogView.h"
#include "game/debugconsole/LogWindowBridge.h"
#include "game/debugconsole/NumberSpinner.h"
#include "game/debugconsole/ResizablePanel.h"
#include "game/debugconsole/SearchableDropdown.h"

namespace engine {

// The function belongs to namespace engine, so the using-directive stays inside the body: the
// game's names can be written short here without entering engine for other code. The modules that
// DiscoverModules makes are not in the list, because it constructs them directly with make_unique.
void RegisterTypes_game_debugconsole() {
  using namespace game::debugconsole;
  TypeRegistry::Register<LogView>("LogView");
  TypeRegistry::Register<LogRow>("LogRow");
  // The string matches what the class returns from TypeName. The two are written separately, so
  // renaming a class means changing both to keep them equal.
  TypeRegistry::Register<DebugConsoleBootstrap>("DebugConsoleBootstrap");
  TypeRegistry::Register<DebugConsoleHost>("DebugConsoleHost");
  TypeRegistry::Register<DebugConsoleSceneSetup>("DebugConsoleSceneSetup");
  TypeRegistry::Register<DebugPage>("DebugPage");
  TypeRegistry::Register<DebugMenuBuilder>("DebugMenuBuilder");
  TypeRegistry::Register<DebugMenuItem>("DebugMenuItem");
  TypeRegistry::Register<DebugWindowManager>("DebugWindowManager");
  TypeRegistry::Register<DebugWindowTab>("DebugWindowTab");
  TypeRegistry::Register<DebugWindow>("DebugWindow");
  TypeRegistry::Register<PanelWindow>("PanelWindow");
  TypeRegistry::Register<LogWindowBridge>("LogWindowBridge");
  TypeRegistry::Register<ConsoleTrigger>("ConsoleTrigger");
  TypeRegistry::Register<ConsoleToggleButton>("ConsoleToggleButton");
  TypeRegistry::Register<EventPassThrough>("EventPassThrough");
  TypeRegistry::Register<ResizablePanel>("ResizablePanel");
  TypeRegistry::Register<NumberSpinner>("NumberSpinner");
  TypeRegistry::Register<DateTimeEditor>("DateTimeEditor");
  TypeRegistry::Register<SearchableDropdown>("SearchableDropdown");
  TypeRegistry::Register<SearchableDropdownOpener>("SearchableDropdownOpener");
  // A type added here also needs its header included above, since Register takes the class itself
  // as template argument.
  TypeRegistry::Register<DebugToggleSwitch>("DebugToggleSwitch");
}

}  // namespace engine
