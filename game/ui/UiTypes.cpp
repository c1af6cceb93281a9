#include "engine/core/TypeRegistry.h"
#include "game/ui/CommitHashText.h"
#include "game/ui/CutsceneAttach.h"
#include "game/ui/ItemDataBinding.h"
#include "game/ui/MenuListController.h"
#include "game/ui/TargetFollowMarker.h"
#include "game/ui/TweenPanel.h"

namespace engine {

void RegisterTypes_game_ui() {
  TypeRegistry::Register<game::MenuListController>("MenuListController");
  TypeRegistry::Register<game::TweenPanel>("TweenPanel");
  TypeRegistry::Register<game::CommitHashText>("CommitHashText");
  TypeRegistry::Register<game::ItemDataBinding>("ItemDataBinding");
  TypeRegistry::Register<game::CutsceneAttach>("CutsceneAttach");
  TypeRegistry::Register<game::TargetFollowMarker>("TargetFollowMarker");
}

}  // namespace engine
