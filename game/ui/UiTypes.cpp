#include "engine/core/TypeRegistry.h"
#include "game/ui/CommitHashText.h"
#include "game/ui/MenuListController.h"
#include "game/ui/TweenPanel.h"

namespace engine {

void RegisterTypes_game_ui() {
  TypeRegistry::Register<game::MenuListController>("MenuListController");
  TypeRegistry::Register<game::TweenPanel>("TweenPanel");
  TypeRegistry::Register<game::CommitHashText>("CommitHashText");
}

}  // namespace engine
