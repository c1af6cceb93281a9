/*
 * Registers the achievement manager with the engine's type registry under its text name.
 */
#include "engine/core/TypeRegistry.h"
#include "game/services/achievements/AchievementManager.h"

namespace engine {

void RegisterTypes_game_services_achievements() {
  TypeRegistry::Register<game::AchievementManager>("AchievementManager");
}

}  // namespace engine
