/*
 * Turns pointer positions and move events into a value from 0 to 1 and mirrors it in the handle's
 * anchors. UpdateDrag converts a screen point into a value; it, OnMove and the value setters end
 * in Set, which stores the value, redraws the handle and raises the event, but only on a real
 * change. A press must come before its drags, because OnPointerDown records the grab offset that
 * UpdateDrag subtracts.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

void Scrollbar::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("m_HandleRect", m_handleRect);
  r.Field("m_Direction", m_direction);
  r.Field("m_Value", m_value);
  r.Field("m_Size", m_size);
  r.Field("m_NumberOfSteps", m_numberOfSteps);
  r.Field("m_OnValueChanged", m_onValueChanged);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

// Clamps first, then snaps to the nearest of the evenly spaced steps: with 5 steps, 0.3 becomes
// round(1.2) / 4 = 0.25. With 0 or 1 steps the value stays continuous, and the division by steps -
// 1 is avoided.
void Scrollbar::Set(float value, bool notify) {
  float v = Mathf::Clamp01(value);
  if (m_numberOfSteps > 1) v = std::round(v * static_cast<float>(m_numberOfSteps - 1)) / static_cast<float>(m_numberOfSteps - 1);
  // A listener that writes the same value back stops here, so the event is not raised again.
  if (v == m_value) return;
  m_value = v;
  UpdateVisuals();
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }
void Scrollbar::SetSize(float size) {
  m_size = Mathf::Clamp01(size);
  UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int steps) {
  m_numberOfSteps = steps;
  // Snaps the held value to the new steps; listeners hear of it only if that moves it.
  Set(m_value, true);
}
void Scrollbar::SetDirection(Direction d) {
  m_direction = d;
  UpdateVisuals();
}
void Scrollbar::SetHandleRect(RectTransform* rt) {
  m_handleRect = Ref<RectTransform>(rt);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = m_handleRect.Get();
  if (!handle) return;
  const int axis = Axis();
  // The value runs over the part of the track the handle leaves free: value 0.5 with size 0.2
  // gives anchors 0.4 to 0.6. Reversed directions mirror this, so value 0.25 gives 0.6 to 0.8
  // instead of 0.2 to 0.4.
  float start = m_value * (1 - m_size);
  if (Reversed()) start = 1 - m_size - start;
  Vector2 a = handle->AnchorMin(), b = handle->AnchorMax();
  a[axis] = start;
  b[axis] = start + m_size;
  handle->SetAnchorMin(a);
  handle->SetAnchorMax(b);
}

void Scrollbar::UpdateDrag(Vector2 screenPoint) {
  RectTransform* handle = m_handleRect.Get();
  auto* area = handle ? dynamic_cast<RectTransform*>(handle->Parent()) : nullptr;
  if (!area) return;
  const engine::Rect rect = area->GetRect();
  const int axis = Axis();
  const Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint) - m_offset;
  const float handleLength = rect.Size()[axis] * m_size;
  const float travel = rect.Size()[axis] - handleLength;
  // A handle as long as its area cannot travel, and the division below needs a positive length.
  if (travel <= 0) return;
  // Local marks the handle's centre, so half its length comes off to reach its near edge: in a
  // 100-unit area with size 0.2, a point 50 units in gives (50 - 10) / 80 = 0.5.
  const float corner = local[axis] - rect.Min()[axis] - handleLength * 0.5f;
  float v = Mathf::Clamp01(corner / travel);
  if (Reversed()) v = 1 - v;
  SetValue(v);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  m_offset = Vector2::Zero();
  if (RectTransform* handle = m_handleRect.Get()) {
    if (RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position)) {
      // Grabbed on the handle: it keeps its place under the pointer.
      auto* area = dynamic_cast<RectTransform*>(handle->Parent());
      if (area) {
        const auto c = handle->GetWorldCorners();
        const Vector2 centre((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
        // Both points are taken in the area's local space, where UpdateDrag subtracts the
        // difference. The grab itself leaves the value alone.
        m_offset = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position) -
                   RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, centre);
      }
      return;
    }
  }
  UpdateDrag(eventData.position);
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(eventData.position);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnMove(AxisEventData& eventData) {
  const bool automatic = GetNavigation().m_Mode == Navigation::Mode::Automatic;
  const float step = m_numberOfSteps > 1 ? 1.0f / static_cast<float>(m_numberOfSteps - 1) : 0.1f;
  const float sign = Reversed() ? -1.0f : 1.0f;
  if (IsActiveAndEnabled() && IsInteractable() && automatic) {
    const int axis = Axis();
    if (axis == 0 && eventData.moveDir == MoveDirection::Left) { SetValue(m_value - sign * step); return; }
    if (axis == 0 && eventData.moveDir == MoveDirection::Right) { SetValue(m_value + sign * step); return; }
    if (axis == 1 && eventData.moveDir == MoveDirection::Up) { SetValue(m_value + sign * step); return; }
    if (axis == 1 && eventData.moveDir == MoveDirection::Down) { SetValue(m_value - sign * step); return; }
  }
  // Moves across the axis, and those outside automatic mode, go on to navigation.
  Selectable::OnMove(eventData);
}

}  // namespace engine::ui
