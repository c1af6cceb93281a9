#pragma once
// LayoutUtility: the sizes an object's layout elements report, combined: the highest priority with
// an opinion wins, ties take the largest. Preferred is never below minimum; flexible is 0 without an
// opinion.

#include "engine/ui/RectTransform.h"

namespace engine::ui {

class LayoutUtility {
 public:
  static float GetMinSize(RectTransform& rect, int axis);
  static float GetPreferredSize(RectTransform& rect, int axis);
  static float GetFlexibleSize(RectTransform& rect, int axis);
  static float GetMinWidth(RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetMinHeight(RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(RectTransform& rect) { return GetPreferredSize(rect, 1); }
  // True when a LayoutElement on the object asks layout groups to leave it alone.
  static bool IgnoresLayout(RectTransform& rect);
};

}  // namespace engine::ui
