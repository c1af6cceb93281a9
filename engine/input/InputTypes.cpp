// The input module's registered types.

#include "engine/core/TypeRegistry.h"
#include "engine/input/PlayerInput.h"

namespace engine {

void RegisterTypes_engine_input() { ENGINE_COMPONENT(PlayerInput); }

}  // namespace engine
