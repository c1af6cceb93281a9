#pragma once
// DisplayStage: where the extras screens' display copies stand in the world, away from the
// playfield, with their own camera. The user interface is drawn over every camera, so a screen
// leaves a DisplayArea free of widgets; while the area is active the stage's camera draws into the
// screen rectangle the area covers (followed every frame), and stays off otherwise.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/DisplayObjectViewer.h"

namespace game {

// Marks the part of a screen's view in which the display copy shows.
class DisplayArea final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(DisplayArea)
};

class DisplayStage final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(DisplayStage)
  static constexpr const char* AssetKey = "prefabs/stage/display_stage";
  void Reflect(engine::Reflector& r) override;

  DisplayObjectViewer* Viewer() const noexcept { return m_viewer.Get(); }
  engine::Camera* StageCamera() const noexcept { return m_camera.Get(); }
  // The area the camera draws into (null: the camera stays off).
  void Follow(DisplayArea* area);
  DisplayArea* Area() const noexcept { return m_area.Get(); }

  void LateUpdate() override;

 private:
  engine::Ref<engine::Camera> m_camera;
  engine::Ref<DisplayObjectViewer> m_viewer;
  engine::Ref<DisplayArea> m_area;
};

}  // namespace game
