/*
 * Turns one frame's analogue input into a new normalised scroll position, clamped to 0 to 1. The
 * extent and speed are kept between calls and measured again when the content's size along the
 * axis changes.
 */
#include "game/ui/ScrollRectScroller.h"

#include <algorithm>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

namespace game {

void ScrollRectScrollerBase::Scroll(float input, int axis) {
  engine::ui::ScrollRect* scroll = m_scrollRect.Get();
  if (!scroll) throw engine::NullReferenceException("the scroller's scroll view is missing");
  engine::ui::RectTransform* content = scroll->Content();
  if (!content) throw engine::NullReferenceException("the scroll view has no content transform");
  engine::ui::UiSystem::EnsureLayout();
  const float size = content->GetRect().Size()[axis];
  if (!(size == m_lastContentSize)) {  // a not-a-number size always differs
    engine::ui::RectTransform* viewport = scroll->Viewport();
    if (!viewport) throw engine::NullReferenceException("the scroll view has no viewport transform");
    m_lastContentSize = size;
    m_extent = size - viewport->GetRect().Size()[axis];
    // Dividing by the extent makes the speed the same in units: content 1600 in a viewport of 600
    // gives extent 1000 and speed 3, so input 1 over 0.02 s moves 0.06, or 60 units.
    m_speed = m_extent != 0 ? 3000.0f / m_extent : std::numeric_limits<float>::infinity();
  }
  if (!(m_extent > 0)) return;  // the content does not reach beyond the viewport
  const float current = axis == 1 ? scroll->VerticalNormalizedPosition() : scroll->HorizontalNormalizedPosition();
  const float p = std::clamp(m_speed * input * engine::Time::DeltaTime() + current, 0.0f, 1.0f);
  if (axis == 1) scroll->SetVerticalNormalizedPosition(p);
  else scroll->SetHorizontalNormalizedPosition(p);
}

}  // namespace game
