#pragma once
// Conversions between screen pixels and rect transforms of screen-space canvases (whose world space
// is the screen).

#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class RectTransformUtility {
 public:
  // The screen point in rect's local space.
  static Vector2 ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint) {
    rect.GetWorldCorners();  // brings the chain's positions up to date
    const Vector3 p = rect.WorldToLocalMatrix().MultiplyPoint3x4(Vector3(screenPoint.x, screenPoint.y, 0));
    return {p.x, p.y};
  }
  static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint) {
    return rect.GetRect().Contains(ScreenPointToLocalPointInRectangle(rect, screenPoint));
  }
};

}  // namespace engine::ui
