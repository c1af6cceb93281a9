/*
 * Holds the state that links the layout passes. The horizontal input pass fills the child list and
 * the vertical one reuses it; both store their totals per axis, and the size getters only return
 * what was stored. The layout passes then write to the children's rectangles. Setters do not lay
 * anything out themselves but mark the layout dirty, so totals and child list stay as they were
 * until the next pass.
 */
#pragma once
// LayoutGroup: the base of the layout groups. It lays out its active children that do not ignore
// layout ("rect children", in sibling order) inside its rectangle less the padding, aligned by the
// child alignment; as a layout element it reports the sizes its children need.
// HorizontalLayoutGroup and VerticalLayoutGroup place children in a row or a column
// (HorizontalOrVerticalLayoutGroup); GridLayoutGroup places them in cells.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The order matters: AlignmentOnAxis takes the column from value % 3 and the row from value / 3.
enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

// Distances from the four edges in whole units; the sums are what a group adds to its children's
// needs on each axis.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Horizontal() const noexcept { return left + right; }
  int Vertical() const noexcept { return top + bottom; }
  void Reflect(Reflector& r);
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  void Reflect(Reflector& r) override;

  const RectOffset& Padding() const noexcept { return m_padding; }
  void SetPadding(const RectOffset& padding);
  TextAnchor ChildAlignment() const noexcept { return m_childAlignment; }
  void SetChildAlignment(TextAnchor alignment);

  // An override must call this before it reads RectChildren, or it works on the children of the
  // previous pass.
  void CalculateLayoutInputHorizontal() override;
  // The size getters return the totals of the last input pass and calculate nothing. For rows,
  // columns and grids, minimum and preferred include the padding.
  float MinWidth() const override { return m_totalMin[0]; }
  float PreferredWidth() const override { return m_totalPreferred[0]; }
  float FlexibleWidth() const override { return m_totalFlexible[0]; }
  float MinHeight() const override { return m_totalMin[1]; }
  float PreferredHeight() const override { return m_totalPreferred[1]; }
  float FlexibleHeight() const override { return m_totalFlexible[1]; }

  // The children it lays out, as of the last horizontal input pass.
  const std::vector<RectTransform*>& RectChildren() const noexcept { return m_rectChildren; }

 protected:
  LayoutGroup() = default;
  void OnEnable() override;
  void OnDisable() override;
  RectTransform& Rect() const;
  // Called by subclasses at the end of each input pass. Minimum and preferred must include the
  // padding, because StartOffset and the surplus calculation count on it.
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float TotalMin(int axis) const { return m_totalMin[axis]; }
  float TotalPreferred(int axis) const { return m_totalPreferred[axis]; }
  float TotalFlexible(int axis) const { return m_totalFlexible[axis]; }
  float AlignmentOnAxis(int axis) const;
  // Where a block of requiredSpace (without padding) starts along axis.
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Places a child along axis at pos from the top left of the rectangle, with or without a size.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  // Keeps the child's size delta on the axis but still overwrites its anchors there.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  // Leaves the layout alone when the value is equal, so setting the same value every frame costs
  // no new pass. T needs an equality operator.
  template <class T>
  void SetProperty(T& field, const T& value) {
    if (field == value) return;
    field = value;
    UiSystem_SetLayoutDirty();
  }
  static void UiSystem_SetLayoutDirty();

 private:
  RectOffset m_padding;
  TextAnchor m_childAlignment = TextAnchor::UpperLeft;
  // Index 0 is horizontal and 1 vertical, as for the axis parameters.
  float m_totalMin[2] = {0, 0}, m_totalPreferred[2] = {0, 0}, m_totalFlexible[2] = {0, 0};
  // Plain pointers, not owned, and replaced only in the horizontal input pass.
  std::vector<RectTransform*> m_rectChildren;
};

// One implementation serves rows and columns: isVertical names the stacking direction and axis the
// one being worked on. Where they agree, sizes add up with spacing between them; otherwise each
// child is handled alone.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  void Reflect(Reflector& r) override;
  float Spacing() const noexcept { return m_spacing; }
  void SetSpacing(float v) { SetProperty(m_spacing, v); }
  bool ChildForceExpandWidth() const noexcept { return m_childForceExpandWidth; }
  void SetChildForceExpandWidth(bool v) { SetProperty(m_childForceExpandWidth, v); }
  bool ChildForceExpandHeight() const noexcept { return m_childForceExpandHeight; }
  void SetChildForceExpandHeight(bool v) { SetProperty(m_childForceExpandHeight, v); }
  bool ChildControlWidth() const noexcept { return m_childControlWidth; }
  void SetChildControlWidth(bool v) { SetProperty(m_childControlWidth, v); }
  bool ChildControlHeight() const noexcept { return m_childControlHeight; }
  void SetChildControlHeight(bool v) { SetProperty(m_childControlHeight, v); }

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  void CalcAlongAxis(int axis, bool isVertical);
  // Reads the totals CalcAlongAxis stored, so both must be called with the same isVertical for an
  // axis.
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                     float& flexible) const;
  // Gap between neighbours along the stacking direction only; a negative value makes them overlap.
  float m_spacing = 0;
  // Forced expansion counts each child as having a flexible size of at least 1. Without control
  // the child keeps its size and only its slot grows.
  bool m_childForceExpandWidth = true;
  bool m_childForceExpandHeight = true;
  // With control on, the group asks for the child's layout sizes and writes its size delta; with
  // it off, the size delta is read and left as it is.
  bool m_childControlWidth = true;
  bool m_childControlHeight = true;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  std::string_view TypeName() const override { return "HorizontalLayoutGroup"; }
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  std::string_view TypeName() const override { return "VerticalLayoutGroup"; }
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Gives every child the cell size and does not look at the sizes the children report.
class GridLayoutGroup final : public LayoutGroup {
 public:
  // The values are read as bits, value % 2 for right and value / 2 for lower, so they must not be
  // renumbered.
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  // The direction filled first: Horizontal completes a row before starting the next, Vertical a
  // column.
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  std::string_view TypeName() const override { return "GridLayoutGroup"; }
  void Reflect(Reflector& r) override;

  Corner StartCorner() const noexcept { return m_startCorner; }
  void SetStartCorner(Corner v) { SetProperty(m_startCorner, v); }
  Axis StartAxis() const noexcept { return m_startAxis; }
  void SetStartAxis(Axis v) { SetProperty(m_startAxis, v); }
  const Vector2& CellSize() const noexcept { return m_cellSize; }
  void SetCellSize(Vector2 v) { SetProperty(m_cellSize, v); }
  const Vector2& Spacing() const noexcept { return m_spacing; }
  void SetSpacing(Vector2 v) { SetProperty(m_spacing, v); }
  Constraint GetConstraint() const noexcept { return m_constraint; }
  void SetConstraint(Constraint v) { SetProperty(m_constraint, v); }
  int ConstraintCount() const noexcept { return m_constraintCount; }
  // Kept at 1 or more because the grid divides by it.
  void SetConstraintCount(int v) { SetProperty(m_constraintCount, v < 1 ? 1 : v); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  // The horizontal pass sets only sizes and anchors; the vertical pass places the cells on both
  // axes.
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
  Corner m_startCorner = Corner::UpperLeft;
  Axis m_startAxis = Axis::Horizontal;
  Vector2 m_cellSize{100, 100};
  Vector2 m_spacing{0, 0};
  Constraint m_constraint = Constraint::Flexible;
  // Columns or rows, depending on the constraint; Flexible does not use it.
  int m_constraintCount = 2;
};

}  // namespace engine::ui
