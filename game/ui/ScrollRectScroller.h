#pragma once
// ScrollRectScroller: moves a scroll view by an analogue input at a fixed speed in content units per
// second, whatever the content's length: an input of 1 moves the content 3000 units a second. The
// speed (normalised position per second) is recomputed only when the content's size changed since
// the last call; content no longer than the viewport never moves. A plain object bound to one scroll
// view; its owner creates it on first use and keeps it.
//   ScrollRectScroller: vertical (a positive input moves toward the top).
//   HorizontalScrollRectScroller: horizontal (a positive input moves toward the right).
// A scroll view that is absent or has no content, or no viewport when the size is recomputed, raises
// NullReferenceException at each call.

#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class ScrollRectScrollerBase {
 protected:
  explicit ScrollRectScrollerBase(engine::ui::ScrollRect* scrollRect) : m_scrollRect(scrollRect) {}
  // One frame's movement along axis (0 horizontal, 1 vertical).
  void Scroll(float input, int axis);

  float m_lastContentSize = 0;
  float m_extent = 0;
  float m_speed = 0;
  engine::Ref<engine::ui::ScrollRect> m_scrollRect;
};

class ScrollRectScroller final : public ScrollRectScrollerBase {
 public:
  explicit ScrollRectScroller(engine::ui::ScrollRect* scrollRect) : ScrollRectScrollerBase(scrollRect) {}
  void ScrollVertical(float input) { Scroll(input, 1); }
};

class HorizontalScrollRectScroller final : public ScrollRectScrollerBase {
 public:
  explicit HorizontalScrollRectScroller(engine::ui::ScrollRect* scrollRect) : ScrollRectScrollerBase(scrollRect) {}
  void ScrollHorizontal(float input) { Scroll(input, 0); }
};

}  // namespace game
