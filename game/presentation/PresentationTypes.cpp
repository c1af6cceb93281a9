#include "engine/core/TypeRegistry.h"
#include "game/presentation/SceneProviderA.h"
#include "game/presentation/SceneProviderB.h"
#include "game/presentation/StageProps.h"
#include "game/presentation/StageZones.h"

namespace engine {

void RegisterTypes_game_presentation() {
  TypeRegistry::Register<game::SceneProviderA>("SceneProviderA");
  TypeRegistry::Register<game::SceneProviderB>("SceneProviderB");
  TypeRegistry::Register<game::PlayEndZone>("PlayEndZone");
  TypeRegistry::Register<game::MaskedTriggerZone>("MaskedTriggerZone");
  TypeRegistry::Register<game::CameraFollowZone>("CameraFollowZone");
  TypeRegistry::Register<game::ToggleableSceneObject>("ToggleableSceneObject");
  TypeRegistry::Register<game::NextObjectDisplay>("NextObjectDisplay");
  TypeRegistry::Register<game::AnimatedStageProp>("AnimatedStageProp");
  TypeRegistry::Register<game::RandomTriggerState>("RandomTriggerState");
}

}  // namespace engine
