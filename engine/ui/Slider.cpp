/*
 * Keeps a value within its limits and converts it to and from a fraction of the range, which
 * places the fill and the handle. A press or drag becomes a fraction in UpdateDrag and then a
 * value in SetNormalizedValue, while a move along the axis adds or takes off one step. Both end in
 * Set, which clamps, stores, redraws and notifies, in that order, and does nothing when the value
 * stays the same. Other moves fall through to the navigation of the base class.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

void Slider::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("m_FillRect", m_fillRect);
  r.Field("m_HandleRect", m_handleRect);
  r.Field("m_Direction", m_direction);
  r.Field("m_MinValue", m_minValue);
  r.Field("m_MaxValue", m_maxValue);
  r.Field("m_WholeNumbers", m_wholeNumbers);
  r.Field("m_Value", m_value);
  r.Field("m_OnValueChanged", m_onValueChanged);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Reflect fills the value without going through Set, so it is brought within the limits here,
  // with no event.
  m_value = Clamp(m_value);
  UpdateVisuals();
}

float Slider::Clamp(float value) const {
  // std::clamp needs its lower bound first, so the limits are ordered in case the minimum is set
  // above the maximum.
  float v = std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
  if (m_wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float value, bool notify) {
  const float v = Clamp(value);
  if (v == m_value) return;
  m_value = v;
  UpdateVisuals();
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
  // An empty range has no fraction; 0 puts the handle at the start and avoids dividing by zero.
  if (Mathf::Approximately(m_minValue, m_maxValue)) return 0;
  return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

// With limits 10 and 20, a fraction of 0.25 gives 12.5, which whole numbers round to 13.
void Slider::SetNormalizedValue(float value) { SetValue(m_minValue + (m_maxValue - m_minValue) * Mathf::Clamp01(value)); }

// Set returns early if the value still fits, yet its fraction of the range has changed, so the
// redraw is needed as well: value 5 stays 5 when the maximum goes from 10 to 20, but moves from
// 0.5 to 0.25.
void Slider::SetMinValue(float v) { m_minValue = v; Set(m_value, true); UpdateVisuals(); }
void Slider::SetMaxValue(float v) { m_maxValue = v; Set(m_value, true); UpdateVisuals(); }
void Slider::SetWholeNumbers(bool v) { m_wholeNumbers = v; Set(m_value, true); UpdateVisuals(); }
void Slider::SetDirection(Direction d) { m_direction = d; UpdateVisuals(); }
void Slider::SetFillRect(RectTransform* rt) { m_fillRect = Ref<RectTransform>(rt); UpdateVisuals(); }
void Slider::SetHandleRect(RectTransform* rt) { m_handleRect = Ref<RectTransform>(rt); UpdateVisuals(); }

void Slider::UpdateVisuals() {
  const int axis = Axis();
  const float n = NormalizedValue();
  if (RectTransform* fill = m_fillRect.Get()) {
    Vector2 a = fill->AnchorMin(), b = fill->AnchorMax();
    if (Reversed()) {
      // The fill grows from the far end: a fraction of 0.3 spans 0.7 to 1.
      a[axis] = 1 - n;
      b[axis] = 1;
    } else {
      a[axis] = 0;
      b[axis] = n;
    }
    fill->SetAnchorMin(a);
    fill->SetAnchorMax(b);
  }
  if (RectTransform* handle = m_handleRect.Get()) {
    Vector2 a = handle->AnchorMin(), b = handle->AnchorMax();
    // Equal anchors pin the handle to a point, so along this axis it moves without being
    // stretched.
    a[axis] = b[axis] = Reversed() ? 1 - n : n;
    handle->SetAnchorMin(a);
    handle->SetAnchorMax(b);
  }
}

void Slider::UpdateDrag(PointerEventData& eventData) {
  // The handle moves within its parent's rectangle (else the fill's parent's).
  RectTransform* area = nullptr;
  if (m_handleRect) area = dynamic_cast<RectTransform*>(m_handleRect->Parent());
  if (!area && m_fillRect) area = dynamic_cast<RectTransform*>(m_fillRect->Parent());
  if (!area) return;
  const engine::Rect rect = area->GetRect();
  const int axis = Axis();
  if (rect.Size()[axis] <= 0) return;
  const Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position);
  // The handle goes straight to the pointer, with no grab offset: 30 units into a 100-unit area
  // gives 0.3, or 0.7 when reversed. Clamping holds the end value while the pointer is outside.
  float n = Mathf::Clamp01((local[axis] - rect.Min()[axis]) / rect.Size()[axis]);
  if (Reversed()) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // The base runs first, so the slider is selected and shown pressed before listeners hear of a
  // new value.
  Selectable::OnPointerDown(eventData);
  if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& eventData) {
  if (!IsActiveAndEnabled() || !IsInteractable()) {
    Selectable::OnMove(eventData);
    return;
  }
  const bool automatic = GetNavigation().m_Mode == Navigation::Mode::Automatic;
  const int axis = Axis();
  // Reversed directions swap the sign so that the handle follows the key: from right to left with
  // limits 0 and 10, a move right takes 5 to 4.
  const float sign = Reversed() ? -1.0f : 1.0f;
  switch (eventData.moveDir) {
    case MoveDirection::Left:
      // Returning here keeps the selection on the slider even at the end of its range; in other
      // modes the same move navigates.
      if (axis == 0 && automatic) { SetValue(m_value - sign * StepSize()); return; }
      break;
    case MoveDirection::Right:
      if (axis == 0 && automatic) { SetValue(m_value + sign * StepSize()); return; }
      break;
    case MoveDirection::Up:
      if (axis == 1 && automatic) { SetValue(m_value + sign * StepSize()); return; }
      break;
    case MoveDirection::Down:
      if (axis == 1 && automatic) { SetValue(m_value - sign * StepSize()); return; }
      break;
    case MoveDirection::None: break;
  }
  Selectable::OnMove(eventData);
}

}  // namespace engine::ui
