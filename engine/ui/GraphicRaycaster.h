#pragma once
// GraphicRaycaster: makes its canvas's graphics targets of pointer raycasts. A raycast finds the
// raycast-target graphics under a screen point, topmost first (later in draw order is on top; higher
// canvases first), skipping graphics whose point lies outside a RectMask2D above them and graphics
// under a CanvasGroup that does not block raycasts.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class GraphicRaycaster final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "GraphicRaycaster"; }
  // Every enabled raycaster's hits at a screen point, topmost first.
  static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
};

}  // namespace engine::ui
