#pragma once
// The layout system's two roles. A layout element reports the sizes it wants (minimum, preferred,
// flexible share of what is left, per axis); a layout controller sets sizes and places (a layout group
// its children, a size fitter its own rectangle). A layout pass asks every element for its horizontal
// inputs bottom up, lets the controllers set widths top down, then does the same vertically (a text's
// height depends on the width it got). A negative value means "no opinion".

namespace engine::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  // Among elements on one object the highest priority with an opinion wins.
  virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Self controllers (size fitters) run before the group controllers of the same object.
  virtual bool IsSelfController() const { return false; }
};

}  // namespace engine::ui
