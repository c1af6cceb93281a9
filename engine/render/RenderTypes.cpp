// The render module's registered types.

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UniversalAdditionalCameraData.h"

namespace engine {

void RegisterTypes_engine_render() {
  ENGINE_COMPONENT(Camera);
  ENGINE_COMPONENT(UniversalAdditionalCameraData);
  ENGINE_COMPONENT(Light);
  ENGINE_COMPONENT(MeshFilter);
  ENGINE_COMPONENT(MeshRenderer);
  ENGINE_COMPONENT(SpriteRenderer);
  ENGINE_COMPONENT(LineRenderer);
}

}  // namespace engine
