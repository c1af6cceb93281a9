/*
 * Each LateUpdate switches the stage camera on or off with the followed area and maps the area's
 * screen corners to a viewport rectangle in 0..1 units.
 */
#include "game/ui/DisplayStage.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/render/Screen.h"

namespace game {

void DisplayStage::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_camera", m_camera);
  r.Field("m_viewer", m_viewer);
}

void DisplayStage::Follow(DisplayArea* area) {
  m_area = engine::Ref<DisplayArea>(area);
  // Applied at once, so the camera matches the new area without waiting for the next LateUpdate.
  LateUpdate();
}

void DisplayStage::LateUpdate() {
  engine::Camera* camera = m_camera.Get();
  if (!camera) return;
  DisplayArea* area = m_area.Get();
  auto* rect = area ? dynamic_cast<engine::ui::RectTransform*>(area->GetTransform()) : nullptr;
  const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
  const float height = static_cast<float>(std::max(1, engine::Screen::Height()));
  const bool shown = rect && area->GetGameObject()->ActiveInHierarchy();
  if (camera->Enabled() != shown) camera->SetEnabled(shown);
  if (!shown) return;
  // An overlay canvas places its widgets in screen pixels.
  const auto corners = rect->GetWorldCorners();
  // On a screen 1920 pixels wide, an area from x = 960 to 2400 gives x0 = 0.5 and x1 clamped to 1,
  // so a width of 0.5.
  const float x0 = std::clamp(corners[0].x / width, 0.0f, 1.0f), x1 = std::clamp(corners[2].x / width, 0.0f, 1.0f);
  const float y0 = std::clamp(corners[0].y / height, 0.0f, 1.0f), y1 = std::clamp(corners[1].y / height, 0.0f, 1.0f);
  camera->SetRect(engine::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
}

}  // namespace game
