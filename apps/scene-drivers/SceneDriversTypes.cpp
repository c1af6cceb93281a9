/*
 * Registers the menu driver with the type registry under its class name.
 */
#include "apps/scene-drivers/MenuSceneDriver.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterTypes_scene_drivers() { TypeRegistry::Register<game::MenuSceneDriver>("MenuSceneDriver"); }

}  // namespace engine
