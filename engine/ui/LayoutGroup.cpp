/*
 * Sizes and places children in rows, columns and grids, one axis at a time. The horizontal input
 * pass collects the children that take part and totals their widths; the vertical one totals
 * heights over the same list. Row and column groups then spread the real size over the children by
 * reading those totals back, so the input pass of an axis must run before its layout pass. The
 * grid instead gives every child the same cell size and places cells in its vertical pass.
 * Positions end in SetChildAlongAxis, which turns a distance from the top left into anchors and an
 * anchored position.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void RectOffset::Reflect(Reflector& r) {
  r.Field("m_Left", left);
  r.Field("m_Right", right);
  r.Field("m_Top", top);
  r.Field("m_Bottom", bottom);
}

void LayoutGroup::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_Padding", m_padding);
  r.Field("m_ChildAlignment", m_childAlignment);
  // Loaded values do not go through the setters, so the layout is marked dirty here.
  if (r.Purpose() == ReflectPurpose::Load) UiSystem::SetLayoutDirty();
}

// Lets the SetProperty template in the header reach UiSystem without the header including it.
void LayoutGroup::UiSystem_SetLayoutDirty() { UiSystem::SetLayoutDirty(); }

// RectOffset declares no equality operator, so this skips SetProperty and marks the layout dirty
// even for equal padding.
void LayoutGroup::SetPadding(const RectOffset& padding) {
  m_padding = padding;
  UiSystem::SetLayoutDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) { SetProperty(m_childAlignment, alignment); }

// Enabling or disabling changes both who places the children and which sizes LayoutUtility counts
// for this object.
void LayoutGroup::OnEnable() { UiSystem::SetLayoutDirty(); }
void LayoutGroup::OnDisable() { UiSystem::SetLayoutDirty(); }

// The cast is unchecked: a layout group must sit on an object whose transform is a RectTransform.
RectTransform& LayoutGroup::Rect() const { return *static_cast<RectTransform*>(GetTransform()); }

// Rebuilds the child list that all later passes of both axes use; inactive children and those that
// ignore layout take no space.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  m_rectChildren.clear();
  for (const auto& c : Rect().RectChildren()) {
    RectTransform* child = c.Get();
    if (!child || !child->GetGameObject()->ActiveInHierarchy() || LayoutUtility::IgnoresLayout(*child)) continue;
    m_rectChildren.push_back(child);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  m_totalMin[axis] = min;
  m_totalPreferred[axis] = preferred;
  m_totalFlexible[axis] = flexible;
}

// Gives 0, 0.5 or 1 from the anchor's column or row. MiddleRight is 5: 5 % 3 = 2 gives 1 across, 5
// / 3 = 1 gives 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(m_childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Shares the space left over by alignment. With width 200, padding 10 on each side and a block of
// 100, the surplus is 80, so a centred block starts at 10 + 40 = 50. A block too large gives a
// negative surplus, and a centred one then sticks out on both sides.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
  const float available = Rect().GetRect().Size()[axis];
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * AlignmentOnAxis(axis);
}

// The size goes in first because the placing overload reads it back from the size delta.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  Vector2 sd = child.SizeDelta();
  sd[axis] = size;
  child.SetSizeDelta(sd);
  SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  // Anchored to the top left corner on that axis, so positions count from the top and from the left.
  const float anchor = axis == 0 ? 0.0f : 1.0f;
  Vector2 a = child.AnchorMin(), b = child.AnchorMax(), p = child.AnchoredPosition();
  // Both anchors get the same value, so the size delta on this axis stands for the size itself and
  // not for a difference from the parent's.
  a[axis] = anchor;
  b[axis] = anchor;
  child.SetAnchorMin(a);
  child.SetAnchorMax(b);
  const float size = child.SizeDelta()[axis];
  const float pivot = child.Pivot()[axis];
  // The anchored position is that of the pivot, and y grows upwards. For pos 10, size 40 and pivot
  // 0.5, x becomes 30 and y becomes -30.
  p[axis] = axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot);
  child.SetAnchoredPosition(p);
}

// ---- Horizontal and vertical groups -----------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
  LayoutGroup::Reflect(r);
  r.Field("m_Spacing", m_spacing);
  r.Field("m_ChildForceExpandWidth", m_childForceExpandWidth);
  r.Field("m_ChildForceExpandHeight", m_childForceExpandHeight);
  r.Field("m_ChildControlWidth", m_childControlWidth);
  r.Field("m_ChildControlHeight", m_childControlHeight);
}

// A child whose size is not controlled counts with its current size as both minimum and preferred,
// so it neither shrinks nor asks for more.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
  if (!controlSize) {
    min = child.SizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Forced expansion gives every child at least one share of the surplus, but keeps a larger
  // flexible value.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Sums the children along the stacking direction and takes the largest across it. Three children
// of preferred width 50 in a row with spacing 10 and padding 20 need 20 + 3 * 60 - 10 = 190.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
  const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
  const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  // True when this axis is not the one the children are stacked along: the vertical axis of a row
  // or the horizontal axis of a column.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = RectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + m_spacing;
      totalPreferred += preferred + m_spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a gap after each child, and the last one has none; with no children there is no
  // gap to take back.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= m_spacing;
    totalPreferred -= m_spacing;
  }
  // The layout pass divides by preferred less minimum, so preferred must not be the smaller.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = Rect().GetRect().Size()[axis];
  const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
  const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
  const float alignment = AlignmentOnAxis(axis);
  const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = RectChildren();
  // Across the stacking direction each child is sized and aligned on its own. A child with minimum
  // 50, preferred 100 and no flexible share gets 100 of an inner size of 180.
  if (alongOtherAxis) {
    const float innerSize = size - padding;
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float required = std::clamp(innerSize, min, flexible > 0 ? size : std::max(min, preferred));
      const float start = StartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its own size and is aligned inside its slot: 100 in a slot of 180,
        // centred, moves by 40.
        const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
  float itemFlexibleMultiplier = 0;
  const float surplus = size - TotalPreferred(axis);
  if (surplus > 0) {
    if (TotalFlexible(axis) == 0) {
      // Nobody takes the surplus, so the whole block is aligned. StartOffset adds the padding
      // itself, hence it is taken off the total here.
      pos = StartOffset(axis, TotalPreferred(axis) - padding);
    } else {
      // Size per flexible unit: a surplus of 60 over a total of 3 gives 20 for each.
      itemFlexibleMultiplier = surplus / TotalFlexible(axis);
    }
  }
  // Says how far between minimum and preferred all children are sized. Totals of 100 and 200 in a
  // size of 150 give 0.5, so a child with 20 and 60 gets 40. Below the total minimum it stays 0
  // and the children overflow. Equal totals skip the division by zero.
  float minMaxLerp = 0;
  if (TotalMin(axis) != TotalPreferred(axis)) {
    minMaxLerp = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
  }
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp;
    childSize += flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    // Advances by the slot and not by the child's own size, so an uncontrolled child does not
    // shift those after it.
    pos += childSize + m_spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base call must come first, since CalcAlongAxis reads the list it builds.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

// ---- Grid ---------------------------------------------------------------------------------------

void GridLayoutGroup::Reflect(Reflector& r) {
  LayoutGroup::Reflect(r);
  r.Field("m_StartCorner", m_startCorner);
  r.Field("m_StartAxis", m_startAxis);
  r.Field("m_CellSize", m_cellSize);
  r.Field("m_Spacing", m_spacing);
  r.Field("m_Constraint", m_constraint);
  r.Field("m_ConstraintCount", m_constraintCount);
  // The count is used as a divisor, so a loaded value below 1 is raised.
  if (m_constraintCount < 1) m_constraintCount = 1;
}

namespace {
// Rounds up for a positive b: 7 children in rows of 3 give 9 / 3 = 3 rows, and none give 0.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(RectChildren().size());
  int minColumns = 0, preferredColumns = 0;
  if (m_constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = m_constraintCount;
  } else if (m_constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(n, m_constraintCount);
  } else {
    // Unconstrained, one column is enough to get by, and a roughly square grid is preferred: 10
    // children ask for 4 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  const float pad = static_cast<float>(Padding().Horizontal());
  // The last column has no gap after it, so one spacing is taken off. The flexible value of -1
  // means no opinion.
  SetLayoutInputForAxis(pad + (m_cellSize.x + m_spacing.x) * static_cast<float>(minColumns) - m_spacing.x,
                        pad + (m_cellSize.x + m_spacing.x) * static_cast<float>(preferredColumns) - m_spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(RectChildren().size());
  int minRows = 0;
  if (m_constraint == Constraint::FixedColumnCount) {
    minRows = CeilDiv(n, m_constraintCount);
  } else if (m_constraint == Constraint::FixedRowCount) {
    minRows = m_constraintCount;
  } else {
    // The row count depends on the width already set, so this must run after the horizontal layout
    // pass.
    const float width = Rect().GetRect().width;
    const int cellCountX = std::max(
        1, static_cast<int>(std::floor((width - static_cast<float>(Padding().Horizontal()) + m_spacing.x + 0.001f) /
                                       (m_cellSize.x + m_spacing.x))));
    minRows = CeilDiv(n, cellCountX);
  }
  const float minSpace = static_cast<float>(Padding().Vertical()) + (m_cellSize.y + m_spacing.y) * static_cast<float>(minRows) - m_spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = RectChildren();
  const int n = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes only; places follow with the vertical pass, when both axes are known.
    for (RectTransform* child : children) {
      Vector2 sd = child->SizeDelta();
      sd.x = m_cellSize.x;
      sd.y = m_cellSize.y;
      child->SetAnchorMin({0, 1});
      child->SetAnchorMax({0, 1});
      child->SetSizeDelta(sd);
    }
    return;
  }
  // The clamps below need an upper bound of at least 1.
  if (n == 0) return;
  const engine::Rect rect = Rect().GetRect();
  int cellCountX = 1, cellCountY = 1;
  if (m_constraint == Constraint::FixedColumnCount) {
    cellCountX = m_constraintCount;
    cellCountY = n > cellCountX ? CeilDiv(n, cellCountX) : 1;
  } else if (m_constraint == Constraint::FixedRowCount) {
    cellCountY = m_constraintCount;
    cellCountX = n > cellCountY ? CeilDiv(n, cellCountY) : 1;
  } else {
    // The extra spacing makes up for the missing gap after the last cell, and the small addition
    // keeps rounding from losing a cell. Width 320, cells of 100 and spacing 10 give 330.001 /
    // 110, so 3 columns.
    const float w = rect.width - static_cast<float>(Padding().Horizontal()) + m_spacing.x + 0.001f;
    const float h = rect.height - static_cast<float>(Padding().Vertical()) + m_spacing.y + 0.001f;
    // A cell step of zero or less cannot be divided by, so the count is taken as practically
    // unlimited, yet small enough for CeilDiv to add to it.
    cellCountX = m_cellSize.x + m_spacing.x <= 0 ? 1 << 30 : std::max(1, static_cast<int>(std::floor(w / (m_cellSize.x + m_spacing.x))));
    cellCountY = m_cellSize.y + m_spacing.y <= 0 ? 1 << 30 : std::max(1, static_cast<int>(std::floor(h / (m_cellSize.y + m_spacing.y))));
  }
  // The corner's low bit means right and the next one lower: LowerRight is 3, which gives 1 and 1.
  const int cornerX = static_cast<int>(m_startCorner) % 2;
  const int cornerY = static_cast<int>(m_startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  // The block is aligned by the cells in use and not by the room: 2 children where 5 columns fit
  // count as 2 columns.
  if (m_startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = std::clamp(cellCountX, 1, n);
    actualY = std::clamp(cellCountY, 1, CeilDiv(n, cellsPerMainAxis));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, n);
    actualX = std::clamp(cellCountX, 1, CeilDiv(n, cellsPerMainAxis));
  }
  const Vector2 required(static_cast<float>(actualX) * m_cellSize.x + static_cast<float>(actualX - 1) * m_spacing.x,
                         static_cast<float>(actualY) * m_cellSize.y + static_cast<float>(actualY - 1) * m_spacing.y);
  const Vector2 start(StartOffset(0, required.x), StartOffset(1, required.y));
  for (int i = 0; i < n; ++i) {
    int posX, posY;
    if (m_startAxis == Axis::Horizontal) {
      posX = i % cellsPerMainAxis;
      posY = i / cellsPerMainAxis;
    } else {
      posX = i / cellsPerMainAxis;
      posY = i % cellsPerMainAxis;
    }
    // Counting from the right or the bottom mirrors the index within the used cells: with 3
    // columns, column 0 becomes 2.
    if (cornerX == 1) posX = actualX - 1 - posX;
    if (cornerY == 1) posY = actualY - 1 - posY;
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (m_cellSize.x + m_spacing.x) * static_cast<float>(posX), m_cellSize.x);
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (m_cellSize.y + m_spacing.y) * static_cast<float>(posY), m_cellSize.y);
  }
}

}  // namespace engine::ui
