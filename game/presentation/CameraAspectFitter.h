#pragma once
// CameraAspectFitter: keeps the picture at 16:9 on any screen by setting the normalised viewport of
// its camera and of every camera stacked on it: bars left and right on wider screens, top and
// bottom on taller ones. It starts once the store client has initialised (tested once per frame)
// and then applies again on every change of the screen's aspect.

#include <optional>

#include "engine/core/TypeRegistry.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Rect.h"
#include "engine/render/Camera.h"
#include "engine/task/Task.h"

namespace game {

class CameraAspectFitter final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(CameraAspectFitter)
  void Reflect(engine::Reflector& r) override;

  // Height over width of 16:9.
  static constexpr float TargetRatio = 0.5625f;
  // The viewport Apply computed last (absent at first).
  static std::optional<engine::Rect> LastViewport;
  static const engine::Rect FullViewport;

  // The 16:9 viewport for the current screen size.
  static engine::Rect CalculateViewport();
  // Sets the viewport on camera and its stack, and stores it in LastViewport.
  static void Apply(engine::Camera& camera);
  static void ClearLastViewport() { LastViewport.reset(); }

  engine::Task<> RunAsync();
  engine::Camera* GetCamera() const noexcept { return m_camera.Get(); }
  void SetCamera(engine::Camera* camera) { m_camera = engine::Ref<engine::Camera>(camera); }

  void Start() override;

 private:
  engine::Ref<engine::Camera> m_camera;
};

}  // namespace game
