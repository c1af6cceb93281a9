/*
 * Keeps a clamped option index in step with a caption, and builds a temporary list from the
 * template to change it. Show copies the template, then copies its item once per option; each
 * copy's listener feeds its index to SetValue and then calls Hide. Hide drops the list and the
 * item pointers together, so m_items is filled only while a list is open.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Dropdown::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("m_Template", m_template);
  r.Field("m_CaptionText", m_captionText);
  r.Field("m_Value", m_value);
  r.Field("m_Options", m_options);
  r.Field("m_OnValueChanged", m_onValueChanged);
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  if (RectTransform* t = m_template.Get()) t->GetGameObject()->SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // Closes the list before the base class is disabled, so no open list outlives an enabled
  // dropdown.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::SetTemplate(RectTransform* rt) {
  m_template = Ref<RectTransform>(rt);
  if (rt) rt->GetGameObject()->SetActive(false);
}

// Clamps the index to the options: with three options, 7 becomes 2 and -1 becomes 0; with none it
// is 0. An unchanged result returns early, so choosing the current option again raises no event.
void Dropdown::Set(int value, bool notify) {
  const int v = m_options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
  if (v == m_value) return;
  m_value = v;
  RefreshShownValue();
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  for (const std::string& o : options) m_options.push_back({o});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  m_options.clear();
  m_value = 0;
  RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* text) {
  m_captionText = Ref<Text>(text);
  RefreshShownValue();
}

// A loaded value is not clamped, so an index outside the options shows an empty caption.
void Dropdown::RefreshShownValue() {
  Text* caption = m_captionText.Get();
  if (!caption) return;
  const bool valid = m_value >= 0 && m_value < static_cast<int>(m_options.size());
  caption->SetText(valid ? std::string_view(m_options[static_cast<size_t>(m_value)].m_Text) : std::string_view());
}

void Dropdown::Show() {
  RectTransform* tmpl = m_template.Get();
  if (IsExpanded() || !tmpl || !IsActiveAndEnabled() || !IsInteractable()) return;
  GameObject* list = Instantiate(tmpl->GetGameObject(), tmpl->Parent(), false);
  list->SetName("Dropdown List");
  Toggle* item = list->GetComponentInChildren<Toggle>(true);
  if (!item) {
    Log::Error("the dropdown's template has no item (a Toggle with a label Text)");
    Destroy(list);
    return;
  }
  m_list = Ref<GameObject>(list);
  m_items.clear();
  Transform* itemParent = item->GetTransform()->Parent();
  for (size_t i = 0; i < m_options.size(); ++i) {
    GameObject* copy = Instantiate(item->GetGameObject(), itemParent, false);
    copy->SetName("Item " + std::to_string(i) + ": " + m_options[i].m_Text);
    auto* toggle = copy->GetComponent<Toggle>();
    if (Text* label = copy->GetComponentInChildren<Text>(true)) label->SetText(m_options[i].m_Text);
    toggle->SetIsOnWithoutNotify(static_cast<int>(i) == m_value);
    // The listener captures the index by value and ignores the toggle's new state, so clicking the
    // item that is already on also closes the list.
    const int index = static_cast<int>(i);
    toggle->OnValueChanged().AddListener([this, index](bool) {
      SetValue(index);
      Hide();
    });
    copy->AddComponent<DropdownItem>()->SetDropdown(this);
    m_items.push_back(toggle);
  }
  // The original item serves as the pattern for the copies, so it is hidden once they are made.
  item->GetGameObject()->SetActive(false);
  list->SetActive(true);
  for (Toggle* t : m_items) t->GetGameObject()->SetActive(true);
  // The clamp covers a loaded value out of range: 5 with three items selects item 2.
  if (!m_items.empty()) m_items[static_cast<size_t>(std::clamp(m_value, 0, static_cast<int>(m_items.size()) - 1))]->Select();
}

void Dropdown::Hide() {
  m_items.clear();
  if (GameObject* list = m_list.Get()) {
    // Cleared before Destroy, so IsExpanded is already false from here on.
    m_list = nullptr;
    Destroy(list);
    // Selection returns to the dropdown only if a list was open and the dropdown can still take
    // it.
    if (IsActiveAndEnabled()) Select();
  }
  m_list = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

}  // namespace engine::ui
