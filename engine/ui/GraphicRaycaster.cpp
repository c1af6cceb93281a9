/*
 * Walks the frame's draw order backwards and collects the graphics that accept the point, so hits
 * come out topmost first and each carries its draw index.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void GraphicRaycaster::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  UiSystem::Update();  // the draw order reflects this frame's changes
  const auto& order = UiSystem::DrawOrder();
  // The index is tested before it is lowered, so the unsigned counter still visits 0 and an empty
  // order runs no pass.
  for (size_t i = order.size(); i-- > 0;) {
    const DrawnGraphic& d = order[i];
    Graphic* g = d.graphic;
    if (!g || !d.blocksRaycasts || !g->RaycastTarget() || !g->IsActiveAndEnabled()) continue;
    auto* raycaster = d.canvas->GetComponent<GraphicRaycaster>();
    if (!raycaster || !raycaster->IsActiveAndEnabled()) continue;
    if (d.clipped && !d.clip.Contains(screenPoint)) continue;
    if (!g->IsRaycastLocationValid(screenPoint)) continue;
    results.push_back({g->GetGameObject(), g, screenPoint, static_cast<int>(i)});
  }
}

}  // namespace engine::ui
