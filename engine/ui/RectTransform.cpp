/*
 * Resolves anchors, pivot and size delta into a local rectangle and position, lazily. Setters
 * store a value and mark the subtree dirty; the next GetRect recomputes, asking the parent for its
 * rectangle first, so a chain of dirty ancestors resolves from the top down. Marking stops at a
 * node that is already dirty, so the hierarchy callbacks clear the flag before they mark. Two
 * caches, the components by role and the RectTransform children, spare the layout and batch passes
 * repeated searches.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void RectTransform::Reflect(Reflector& r) {
  Transform::Reflect(r);
  r.Field("m_AnchorMin", m_anchorMin);
  r.Field("m_AnchorMax", m_anchorMax);
  r.Field("m_AnchoredPosition", m_anchoredPosition);
  r.Field("m_SizeDelta", m_sizeDelta);
  r.Field("m_Pivot", m_pivot);
  // Loading writes the fields directly, past the setters that would have marked the rectangle
  // dirty.
  if (r.Purpose() == ReflectPurpose::Load) MarkDirty();
}

void RectTransform::MarkDirty() {
  // Comes before the early return, so a layout is requested even when the rectangle was dirty
  // already.
  UiSystem::SetLayoutDirty();
  if (m_dirty) return;  // a dirty rectangle's subtree is dirty already
  m_dirty = true;
  for (const auto& child : RectChildren()) {
    if (RectTransform* c = child.Get()) c->MarkDirty();
  }
}

// The macro returns from the enclosing function when the value is unchanged, so it has to be the
// last thing in a void setter. Setting an equal value therefore costs no layout.
#define TM_SET_FIELD(field, value) \
  if (field == value) return;      \
  field = value;                   \
  MarkDirty()

void RectTransform::SetAnchorMin(Vector2 v) { TM_SET_FIELD(m_anchorMin, v); }
void RectTransform::SetAnchorMax(Vector2 v) { TM_SET_FIELD(m_anchorMax, v); }
void RectTransform::SetPivot(Vector2 v) { TM_SET_FIELD(m_pivot, v); }
void RectTransform::SetSizeDelta(Vector2 v) { TM_SET_FIELD(m_sizeDelta, v); }
void RectTransform::SetAnchoredPosition(Vector2 v) { TM_SET_FIELD(m_anchoredPosition, v); }
#undef TM_SET_FIELD

// Moves the lower left corner and keeps the upper right one. With pivot 0.5, size delta 100 and
// position 0 the offset is -50; setting -30 gives a difference of 20, size delta 80 and position
// 10, so OffsetMax stays 50. The difference must be taken before either setter changes OffsetMin.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - OffsetMin();
  SetSizeDelta(m_sizeDelta - offset);
  SetAnchoredPosition(m_anchoredPosition + Vector2::Scale(offset, Vector2::One() - m_pivot));
}

// The mirror of SetOffsetMin: the size grows by the difference and the pivot moves by its pivot
// share, which leaves OffsetMin where it was.
void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - OffsetMax();
  SetSizeDelta(m_sizeDelta + offset);
  SetAnchoredPosition(m_anchoredPosition + Vector2::Scale(offset, m_pivot));
}

// Under a parent 400 wide with its minimum at -200, anchors 0 and 1, size delta -20, pivot 0.5 and
// position 0 give a span of 400, a size of 380, a local x of 0 and a rectangle from -190 to 190.
// Without a RectTransform parent the span is zero, so the size delta is the size and the anchored
// position is the local position. Local z is kept.
void RectTransform::Recompute() {
  Vector2 parentMin{0, 0}, parentSize{0, 0};
  if (auto* parent = dynamic_cast<RectTransform*>(Parent())) {
    const engine::Rect pr = parent->GetRect();
    parentMin = pr.Min();
    parentSize = pr.Size();
  }
  const Vector2 anchorSpan = Vector2::Scale(m_anchorMax - m_anchorMin, parentSize);
  const Vector2 size = anchorSpan + m_sizeDelta;
  const Vector2 reference = parentMin + Vector2::Scale(m_anchorMin, parentSize) + Vector2::Scale(anchorSpan, m_pivot);
  const Vector2 local = reference + m_anchoredPosition;
  Vector3 p = LocalPosition();
  p.x = local.x;
  p.y = local.y;
  SetLocalPosition(p);
  m_pass.position = p;  // written here, not from outside: the pose watch must not take it for a move
  m_rect = engine::Rect(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
  m_dirty = false;
}

engine::Rect RectTransform::GetRect() {
  if (m_dirty) Recompute();
  return m_rect;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() {
  const engine::Rect r = GetRect();
  return {Vector3(r.XMin(), r.YMin(), 0), Vector3(r.XMin(), r.YMax(), 0), Vector3(r.XMax(), r.YMax(), 0),
          Vector3(r.XMax(), r.YMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  // Recompute every dirty ancestor first: their local positions feed the world matrix.
  for (Transform* t = this; t; t = t->Parent()) {
    if (auto* rt = dynamic_cast<RectTransform*>(t)) rt->GetRect();
  }
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4 m = LocalToWorldMatrix();
  for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
  return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  float parentSize = 0;
  if (auto* parent = dynamic_cast<RectTransform*>(Parent())) parentSize = parent->GetRect().Size()[i];
  Vector2 delta = m_sizeDelta;
  // For a parent 400 wide and anchors 0.25 and 0.75 the span is 200, so a size of 150 needs a
  // delta of -50.
  delta[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetAxis(Axis axis, float anchorMin, float anchorMax, float pivot, float anchored, float sizeDelta) {
  const int i = static_cast<int>(axis);
  // Starts from copies of the current values, so the other axis passes through the setters
  // unchanged.
  Vector2 a = m_anchorMin, b = m_anchorMax, p = m_pivot, pos = m_anchoredPosition, sd = m_sizeDelta;
  a[i] = anchorMin;
  b[i] = anchorMax;
  p[i] = pivot;
  pos[i] = anchored;
  sd[i] = sizeDelta;
  SetAnchorMin(a);
  SetAnchorMax(b);
  SetPivot(p);
  SetAnchoredPosition(pos);
  SetSizeDelta(sd);
}

void RectTransform::OnEnable() {
  m_dirty = false;  // MarkDirty stops at dirty nodes; start from a clean state so the subtree is reached
  MarkDirty();
}
void RectTransform::OnDisable() { UiSystem::SetLayoutDirty(); }
void RectTransform::OnTransformParentChanged() {
  UiSystem::BumpHierarchyGeneration();
  // Cleared for the same reason as in OnEnable: a node left dirty would stop the marking before
  // its descendants.
  m_dirty = false;
  MarkDirty();
}
void RectTransform::OnTransformChildrenChanged() {
  m_rectChildrenValid = false;
  UiSystem::SetLayoutDirty();
}

// The cache is keyed by the component count and the last component's instance ID. An empty list
// matches the initial key of 0 and 0 and returns the empty roles.
const RectTransform::Roles& RectTransform::ComponentRoles() {
  const auto& comps = GetGameObject()->Components();
  const int lastId = comps.empty() ? 0 : comps.back().Raw()->GetInstanceID();
  if (comps.size() == m_rolesCount && lastId == m_rolesLastId) return m_roles;
  m_rolesCount = comps.size();
  m_rolesLastId = lastId;
  m_roles = Roles{};
  std::vector<std::pair<Component*, ILayoutController*>> groups;
  for (const auto& c : comps) {
    Component* raw = c.Raw();
    // The tests are independent, so one component can fill several roles: a RawImage is both a
    // layout element and a graphic.
    if (auto* e = dynamic_cast<ILayoutElement*>(raw)) m_roles.layoutElements.emplace_back(raw, e);
    if (auto* l = dynamic_cast<ILayoutController*>(raw)) (l->IsSelfController() ? m_roles.controllers : groups).emplace_back(raw, l);
    if (auto* g = dynamic_cast<Graphic*>(raw)) m_roles.graphics.push_back(g);
    if (auto* cg = dynamic_cast<CanvasGroup*>(raw)) m_roles.canvasGroups.push_back(cg);
    if (auto* m = dynamic_cast<RectMask2D*>(raw)) m_roles.masks.push_back(m);
    if (auto* le = dynamic_cast<LayoutElement*>(raw)) m_roles.layoutElementComponents.push_back(le);
  }
  // Groups are gathered apart and appended last, which keeps self controllers first whatever the
  // component order.
  m_roles.controllers.insert(m_roles.controllers.end(), groups.begin(), groups.end());
  return m_roles;
}

const std::vector<Ref<RectTransform>>& RectTransform::RectChildren() {
  // The total counts children of any kind, so a plain Transform among them does not force a
  // rebuild on every call.
  if (!m_rectChildrenValid || m_rectChildrenTotal != ChildCount()) {
    m_rectChildren.clear();
    m_rectChildrenTotal = ChildCount();
    for (int i = 0; i < ChildCount(); ++i) {
      if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) m_rectChildren.emplace_back(c);
    }
    m_rectChildrenValid = true;
  }
  return m_rectChildren;
}

}  // namespace engine::ui
