/*
 * Finds the first camera, in AllCameras order, whose culling mask includes a layer, or null when
 * none does.
 */
#include "game/presentation/CameraExtensions.h"

#include <cstdint>

#include "engine/render/Camera.h"

namespace game {

engine::Camera* CameraExtensions::FindCameraForLayer(int layer) {
  // Masking with 31 keeps the shift defined: layer 33 tests bit 1.
  const uint32_t bit = 1u << (static_cast<uint32_t>(layer) & 31u);
  for (size_t i = 0; i < engine::Camera::AllCameras().size(); ++i) {
    engine::Camera* camera = engine::Camera::AllCameras()[i];
    if (static_cast<uint32_t>(camera->CullingMask()) & bit) return camera;
  }
  return nullptr;
}

}  // namespace game
