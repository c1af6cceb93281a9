/*
 * Keeps an on/off state, shows it through the check graphic's alpha, and lets a group hold its
 * toggles to one on at a time. Clicks and submits pass through InternalToggle to Set, which asks
 * the group before switching off and tells it after switching on. The group then turns the others
 * off by writing their state directly. It knows only registered toggles, which join when enabled
 * and leave when disabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Reflector.h"

namespace engine::ui {

void Toggle::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("m_IsOn", m_isOn);
  r.Field("m_Group", m_group);
  r.Field("m_Graphic", m_graphic);
  r.Field("m_OnValueChanged", m_onValueChanged);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = m_group.Get()) {
    g->RegisterToggle(this);
    if (m_isOn) g->NotifyToggleOn(this, false);
  }
  ShowCheck();
}

void Toggle::OnDisable() {
  // The group holds plain pointers, so the toggle must leave its list here.
  if (ToggleGroup* g = m_group.Get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = m_group.Get()) old->UnregisterToggle(this);
  m_group = Ref<ToggleGroup>(group);
  // A disabled toggle only stores the group; OnEnable registers it later.
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (m_isOn) group->NotifyToggleOn(this);
  }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  m_graphic = Ref<Graphic>(graphic);
  ShowCheck();
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (m_isOn == value) return;
  ToggleGroup* group = m_group.Get();
  if (group && IsActiveAndEnabled() && !value && !group->AllowSwitchOff()) {
    // The last toggle on in a group that may not switch off stays on.
    const auto on = group->ActiveToggles();
    if (on.size() == 1 && on[0] == this) return;
  }
  m_isOn = value;
  // The others go off first, so this toggle's listeners run after the group has settled.
  if (group && IsActiveAndEnabled() && m_isOn) group->NotifyToggleOn(this, notify);
  ShowCheck();
  if (notify) m_onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowCheck() {
  if (Graphic* g = m_graphic.Get()) g->SetCrossFadeAlpha(m_isOn ? 1.0f : 0.0f);
}

void Toggle::InternalToggle() {
  // Only user input is held back here; SetIsOn from code works on a disabled toggle too.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left) InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void ToggleGroup::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_AllowSwitchOff", m_allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  // OnEnable and SetGroup can both register the same toggle, so duplicates are skipped.
  if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end()) m_toggles.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) { std::erase(m_toggles, toggle); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Iterates over a copy, because a listener may register or unregister toggles during the loop.
  for (Toggle* t : std::vector<Toggle*>(m_toggles)) {
    if (t == toggle || !t->m_isOn) continue;
    t->m_isOn = false;
    t->ShowCheck();
    if (sendCallback) t->m_onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_toggles.begin(), m_toggles.end(), [](Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : m_toggles) {
    if (t->IsOn()) on.push_back(t);
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allow = m_allowSwitchOff;
  // Set would otherwise refuse to switch off the last toggle on; the setting is restored after the
  // loop.
  m_allowSwitchOff = true;
  for (Toggle* t : std::vector<Toggle*>(m_toggles)) t->Set(false, sendCallback);
  m_allowSwitchOff = allow;
}

void ToggleGroup::Start() {
  // More than one on at start: the first stays on.
  if (m_allowSwitchOff) return;
  // "First" means registration order. With none on, nothing is switched on here.
  const auto on = ActiveToggles();
  if (on.size() > 1) NotifyToggleOn(on[0]);
}

}  // namespace engine::ui
