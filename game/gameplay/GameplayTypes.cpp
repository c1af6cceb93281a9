#include "engine/core/TypeRegistry.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/gameplay/GameParameters.h"
#include "game/gameplay/KindSettingsAsset.h"

namespace engine {

void RegisterTypes_game_gameplay() {
  TypeRegistry::Register<game::GameParameters>("GameParameters");
  TypeRegistry::Register<game::GameParameterAsset>("GameParameterAsset");
  TypeRegistry::Register<game::KindSettingsAsset>("KindSettingsAsset");
}

}  // namespace engine
