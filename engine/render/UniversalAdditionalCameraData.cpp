/*
 * Reflects a camera's render type and stack, and hands out the stack for editing only while the
 * type is Base.
 */
#include "engine/render/UniversalAdditionalCameraData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/render/Camera.h"

namespace engine {

void UniversalAdditionalCameraData::Reflect(Reflector& r) {
  r.Field("m_renderType", m_renderType);
  r.Field("m_cameras", m_cameras);
}

std::vector<Ref<Camera>>* UniversalAdditionalCameraData::CameraStack() {
  if (m_renderType != CameraRenderType::Base) {
    Log::Warning(fmt::format("camera {} is an overlay camera and has no camera stack", Name()));
    return nullptr;
  }
  // Points at the member itself, so edits show up in StackCameras.
  return &m_cameras;
}

}  // namespace engine
