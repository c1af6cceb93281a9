#pragma once
// The render pipeline's per-camera data: whether the camera is a base camera (clears and draws on its
// own) or an overlay camera (drawn only as part of a base camera's stack), and a base camera's stack.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Camera;

enum class CameraRenderType { Base, Overlay };

class UniversalAdditionalCameraData final : public Component {
 public:
  ENGINE_TYPE_NAME(UniversalAdditionalCameraData)
  void Reflect(Reflector& r) override;

  CameraRenderType RenderType() const noexcept { return m_renderType; }
  void SetRenderType(CameraRenderType type) { m_renderType = type; }
  // The overlay cameras drawn after this base camera, in order. An overlay camera has no stack:
  // this then logs a warning and returns null.
  std::vector<Ref<Camera>>* CameraStack();
  // The stack as stored, without the warning (the renderer reads it).
  const std::vector<Ref<Camera>>& StackCameras() const noexcept { return m_cameras; }

 private:
  CameraRenderType m_renderType = CameraRenderType::Base;
  std::vector<Ref<Camera>> m_cameras;
};

}  // namespace engine
