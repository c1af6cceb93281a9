/*
 * Registers the gameplay component and asset classes under string names, so that code holding only
 * a name can reach the type. The one method entry serves calls made by name in the same way. Each
 * string repeats its class name exactly.
 */
#include "engine/core/NamedMethods.h"
#include "engine/core/TypeRegistry.h"
#include "game/gameplay/AimDragSource.h"
#include "game/gameplay/DropTestController.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/gameplay/GameParameters.h"
#include "game/gameplay/KindSettingsAsset.h"
#include "game/gameplay/PlainGameParameterAsset.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/ThrowableSpawner.h"
#include "game/gameplay/TrajectoryPreview.h"

namespace engine {

void RegisterTypes_game_gameplay() {
  TypeRegistry::Register<game::GameParameters>("GameParameters");
  TypeRegistry::Register<game::GameParameterAsset>("GameParameterAsset");
  TypeRegistry::Register<game::PlainGameParameterAsset>("PlainGameParameterAsset");
  TypeRegistry::Register<game::KindSettingsAsset>("KindSettingsAsset");
  TypeRegistry::Register<game::ThrowableObject>("ThrowableObject");
  TypeRegistry::Register<game::ThrowableSpawner>("ThrowableSpawner");
  TypeRegistry::Register<game::ThrowPhaseController>("ThrowPhaseController");
  TypeRegistry::Register<game::AimDragSource>("AimDragSource");
  TypeRegistry::Register<game::TrajectoryPreview>("TrajectoryPreview");
  TypeRegistry::Register<game::DropTestController>("DropTestController");
  // DropTestController::Update schedules this method through Invoke with the string "SpawnNext",
  // so renaming either side means changing both.
  NamedMethods::Register<game::DropTestController>("SpawnNext", &game::DropTestController::SpawnNext);
}

}  // namespace engine
