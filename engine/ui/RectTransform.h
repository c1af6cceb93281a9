#pragma once
// RectTransform: the transform of every user-interface object. Its rectangle follows the parent's
// rectangle through anchors (fractions of the parent's rectangle, min and max corner), a pivot (the
// point of its own rectangle that its position names, as fractions), a size delta (its size minus
// the anchors' span) and an anchored position (the pivot's offset from the anchors' reference point).
//
//   size            = (anchorMax - anchorMin) * parentSize + sizeDelta
//   localPosition   = parentRect.min + lerp(anchorMin, anchorMax, pivot) * parentSize + anchoredPosition
//   Rect()          = (-pivot * size, size) in its own local space
//
// The rectangle is computed only when something it depends on changed (its own values, a parent's,
// the hierarchy); a change marks the subtree dirty and tells the UI toolkit to lay its canvas out again.
// The anchored position is the source of the local x and y: a recomputation writes them.

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class LayoutElement;
class RectMask2D;

class RectTransform final : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;
  std::string_view TypeName() const override { return "RectTransform"; }
  void Reflect(Reflector& r) override;

  const Vector2& AnchorMin() const noexcept { return m_anchorMin; }
  void SetAnchorMin(Vector2 v);
  const Vector2& AnchorMax() const noexcept { return m_anchorMax; }
  void SetAnchorMax(Vector2 v);
  const Vector2& Pivot() const noexcept { return m_pivot; }
  void SetPivot(Vector2 v);
  const Vector2& SizeDelta() const noexcept { return m_sizeDelta; }
  void SetSizeDelta(Vector2 v);
  const Vector2& AnchoredPosition() const noexcept { return m_anchoredPosition; }
  void SetAnchoredPosition(Vector2 v);
  // The lower left corner relative to the lower left anchor, the upper right relative to the upper right.
  Vector2 OffsetMin() const { return m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot); }
  void SetOffsetMin(Vector2 v);
  Vector2 OffsetMax() const { return m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2::One() - m_pivot); }
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space (recomputed first when dirty).
  engine::Rect GetRect();
  // The four corners in world space: bottom left, top left, top right, bottom right (the canvas's
  // world space is screen pixels for screen-space canvases).
  std::array<Vector3, 4> GetWorldCorners();
  std::array<Vector3, 4> GetLocalCorners();
  // Makes the size along axis `size`, keeping the anchors (the size delta takes up the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Sets the value of one axis (the layout groups and size fitters use these).
  void SetAxis(Axis axis, float anchorMin, float anchorMax, float pivot, float anchored, float sizeDelta);

  // Engine use: true until the rectangle is recomputed after a change.
  bool IsDirty() const noexcept { return m_dirty; }
  // Marks this rectangle and every descendant's dirty and asks the canvas for a new layout.
  void MarkDirty();

  // Engine use: what the last layout pass saw. A pose changed from outside since then (a tween of a
  // scale) is noticed, and graphics rebuild only where the world rectangle moved.
  struct PassState {
    bool valid = false;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    engine::Rect rect;
    Matrix4x4 world;
  };
  PassState& LayoutPassState() noexcept { return m_pass; }

  // Engine use: the object's components by the roles the toolkit gives them, found once and kept
  // until the object's component list changes (callers still skip disabled or destroyed ones), so a
  // layout pass or a batch does not search every component every time.
  struct Roles {
    std::vector<std::pair<Component*, ILayoutElement*>> layoutElements;
    std::vector<std::pair<Component*, ILayoutController*>> controllers;  // self controllers first
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> canvasGroups;
    std::vector<RectMask2D*> masks;
    std::vector<LayoutElement*> layoutElementComponents;
  };
  const Roles& ComponentRoles();
  // Engine use: the RectTransform children, in sibling order (destroyed ones read as null).
  const std::vector<Ref<RectTransform>>& RectChildren();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;
  void OnTransformChildrenChanged() override;

 private:
  void Recompute();

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_anchoredPosition{0, 0};
  Vector2 m_sizeDelta{100, 100};
  Vector2 m_pivot{0.5f, 0.5f};
  engine::Rect m_rect;
  bool m_dirty = true;
  PassState m_pass;
  Roles m_roles;
  size_t m_rolesCount = 0;
  int m_rolesLastId = 0;
  std::vector<Ref<RectTransform>> m_rectChildren;
  bool m_rectChildrenValid = false;
  int m_rectChildrenTotal = 0;  // children of any kind when the list was made
};

}  // namespace engine::ui
