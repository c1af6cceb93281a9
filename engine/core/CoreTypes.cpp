// The core module's registered types.

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterTypes_engine_core() { ENGINE_COMPONENT(Transform); }

}  // namespace engine
