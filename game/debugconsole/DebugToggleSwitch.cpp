/*
 * Turns clicks and submits into SetIsOn calls, which store the state, tell listeners and then
 * redraw the switch. Both input paths check that the control is interactable, while code calling
 * SetIsOn or Toggle directly is not held back by that.
 */
#include "game/debugconsole/DebugToggleSwitch.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/ui/UiObservables.h"

namespace game::debugconsole {

void DebugToggleSwitch::Reflect(engine::Reflector& r) {
  Selectable::Reflect(r);
  r.Field("m_knob", m_knob);
  r.Field("m_label", m_label);
  r.Field("m_offText", m_offText);
  r.Field("m_offColor", m_offColor);
  r.Field("m_onText", m_onText);
  r.Field("m_onColor", m_onColor);
  r.Field("m_onValueChanged", m_onValueChanged);
  r.Field("m_isOn", m_isOn);
}

void DebugToggleSwitch::SetIsOn(bool value) {
  m_isOn = value;
  // Listeners run before the redraw: IsOn already gives the new value, but knob, colour and text
  // still show the old one.
  m_onValueChanged.Invoke(value);
  engine::ui::RectTransform* knob = m_knob.Get();
  engine::ui::Graphic* target = TargetGraphic();
  if (!knob || !target) throw engine::NullReferenceException("DebugToggleSwitch needs its knob and target graphic");
  const float edge = value ? 1.0f : 0.0f;
  // Both anchors share one x, so the knob is pinned to an edge and stretched in height; on gives
  // anchors (1, 0) and (1, 1) with pivot (1, 0.5), which puts its right side on the parent's right
  // edge.
  knob->SetAnchorMin({edge, 0.0f});
  knob->SetAnchorMax({edge, 1.0f});
  knob->SetPivot({edge, 0.5f});
  target->SetColor(value ? m_onColor : m_offColor);
  if (engine::ui::Text* label = m_label.Get()) label->SetText(value ? m_onText : m_offText);
}

engine::rx::Observable<bool> DebugToggleSwitch::OnValueChangedAsObservable() {
  return engine::ui::detail::EventStream<bool>(
      this, [](DebugToggleSwitch& s) -> engine::Event<bool>& { return s.m_onValueChanged; },
      [](DebugToggleSwitch& s) { return s.m_isOn; }, true);
}

void DebugToggleSwitch::OnPointerClick(engine::ui::PointerEventData& eventData) {
  if (eventData.button != engine::ui::PointerEventData::InputButton::Left || !IsInteractable()) return;
  Toggle();
}

void DebugToggleSwitch::OnSubmit(engine::ui::BaseEventData&) {
  if (IsInteractable()) Toggle();
}

}  // namespace game::debugconsole
