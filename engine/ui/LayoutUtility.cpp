/*
 * Answers what size an object wants on an axis by merging the opinions of its enabled layout
 * elements. Groups call it for each child they control.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {
namespace {

// The highest priority with a value of 0 or more wins, and equal priorities take the larger. If
// priority 0 says 80 and priority 1 says 50, the result is 50; if priority 1 says -1, it is 80.
template <class Get>
float Combined(RectTransform& rect, Get get, float fallback) {
  float value = fallback;
  int priority = -1 << 30;
  for (const auto& [comp, e] : rect.ComponentRoles().layoutElements) {
    if (comp->IsDestroyed() || !comp->IsEnabled()) continue;
    const float v = get(*e);
    if (v < 0) continue;
    const int p = e->LayoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority) {
      value = std::max(value, v);
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(RectTransform& rect, int axis) {
  return axis == 0 ? Combined(rect, [](ILayoutElement& e) { return e.MinWidth(); }, 0)
                   : Combined(rect, [](ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(RectTransform& rect, int axis) {
  const float pref = axis == 0 ? Combined(rect, [](ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                               : Combined(rect, [](ILayoutElement& e) { return e.PreferredHeight(); }, 0);
  // Never below the minimum, which the groups rely on when they blend between the two.
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(RectTransform& rect, int axis) {
  return axis == 0 ? Combined(rect, [](ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                   : Combined(rect, [](ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

// One enabled element asking for it is enough, whatever its priority.
bool LayoutUtility::IgnoresLayout(RectTransform& rect) {
  for (LayoutElement* e : rect.ComponentRoles().layoutElementComponents) {
    if (!e->IsDestroyed() && e->IsEnabled() && e->IgnoreLayout()) return true;
  }
  return false;
}

}  // namespace engine::ui
