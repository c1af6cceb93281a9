/*
 * Registers the two session view classes under their string type names.
 */
#include "engine/core/TypeRegistry.h"
#include "game/modes/SessionViews.h"

namespace engine {

void RegisterTypes_game_modes() {
  TypeRegistry::Register<game::InPlayOverlayView>("InPlayOverlayView");
  TypeRegistry::Register<game::CaptionView>("CaptionView");
}

}  // namespace engine
