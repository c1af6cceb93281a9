/*
 * Edits a line of UTF-8 text while the field has focus, appending and deleting at its end.
 * ActivateInputField opens an edit and EndEdit closes it; selection, clicks, submit and disabling
 * all lead to these two. Characters arrive through an input system listener, while Enter, Escape,
 * Backspace and the caret blink are handled in OnUpdateSelected. Both routes change the text
 * through Set, which applies the limit, refreshes the label and raises onValueChanged.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
namespace {

constexpr float CaretBlinkSeconds = 0.5f;

// Encodes one code point in one to four bytes: U+00E9 becomes C3 A9, its top bits in the lead byte
// and its low six in the continuation byte.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a character of several
// bytes counts once.
size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

void InputField::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("m_TextComponent", m_textComponent);
  r.Field("m_Placeholder", m_placeholder);
  r.Field("m_Text", m_text);
  r.Field("m_CharacterLimit", m_characterLimit);
  r.Field("m_ReadOnly", m_readOnly);
  r.Field("m_KeyboardType", m_keyboardType);
  r.Field("m_OnValueChanged", m_onValueChanged);
  r.Field("m_OnEndEdit", m_onEndEdit);
  r.Field("m_OnSubmit", m_onSubmit);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  m_textListener = InputSystem::AddEventListener([this](const InputEvent& e, InputDevice&) {
    // Control characters and delete are dropped here because the editing keys are read in
    // OnUpdateSelected; otherwise they would end up in the text.
    if (e.type != InputEventType::Text || !m_focused || e.text < 0x20 || e.text == 0x7F) return;
    std::string utf8;
    AppendUtf8(utf8, e.text);
    AppendText(utf8);
  });
  UpdateLabel();
}

void InputField::OnDisable() {
  // The listener captures this, so it must not outlive the enabled period.
  InputSystem::RemoveEventListener(m_textListener);
  if (m_focused) EndEdit(false);
  Selectable::OnDisable();
}

void InputField::Set(std::string_view text, bool notify) {
  // Copied first because callers may pass a view of m_text itself, as Backspace and
  // SetCharacterLimit do.
  std::string limited(text);
  if (m_characterLimit > 0 && CodePoints(limited) > static_cast<size_t>(m_characterLimit)) {
    size_t n = 0, i = 0;
    for (; i < limited.size(); ++i) {
      if ((static_cast<unsigned char>(limited[i]) & 0xC0) != 0x80 && n++ == static_cast<size_t>(m_characterLimit)) break;
    }
    limited.resize(i);
  }
  // Compared after limiting, so typing into a full field raises no event.
  if (limited == m_text) return;
  m_text = std::move(limited);
  UpdateLabel();
  if (notify) m_onValueChanged.Invoke(m_text);
}

void InputField::SetText(std::string_view text) { Set(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Set(text, false); }

void InputField::SetCharacterLimit(int limit) {
  m_characterLimit = limit < 0 ? 0 : limit;
  // Applies the new limit to the text already held; 0 means no limit.
  Set(m_text, true);
}

void InputField::SetTextComponent(Text* text) {
  m_textComponent = Ref<Text>(text);
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* graphic) {
  m_placeholder = Ref<Graphic>(graphic);
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* t = m_textComponent.Get()) {
    if (m_focused && m_caretShown) {
      std::string shown = m_text;
      shown += '|';
      t->SetText(shown);
    } else {
      t->SetText(m_text);
    }
  }
  // Focus hides the placeholder even while the text is empty.
  if (Graphic* p = m_placeholder.Get()) p->SetEnabled(m_text.empty() && !m_focused);
}

void InputField::ActivateInputField() {
  // Selecting and clicking may both arrive here; the focus check keeps the second call from
  // overwriting the text saved for Escape.
  if (m_focused || m_readOnly || !IsActiveAndEnabled() || !IsInteractable()) return;
  m_focused = true;
  m_focusedThisFrame = true;
  m_textAtStart = m_text;
  m_caretTime = 0;
  m_caretShown = true;
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  if (m_focused) EndEdit(false);
}

void InputField::EndEdit(bool submitted) {
  // Focus is dropped before the events, so a handler that calls DeactivateInputField does not end
  // the edit twice.
  m_focused = false;
  UpdateLabel();
  if (submitted) m_onSubmit.Invoke(m_text);
  m_onEndEdit.Invoke(m_text);
}

void InputField::AppendText(std::string_view utf8) {
  if (!m_focused || m_readOnly) return;
  std::string next = m_text;
  next.append(utf8);
  Set(next, true);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  if (!m_focused) ActivateInputField();  // Enter while editing is handled with the other keys
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  if (m_focused) EndEdit(false);
  Selectable::OnDeselect(eventData);
}

void InputField::OnMove(AxisEventData& eventData) {
  if (m_focused) {
    eventData.Use();  // the arrows belong to the text while editing
    return;
  }
  Selectable::OnMove(eventData);
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
  if (!m_focused) return;
  eventData.Use();
  if (m_focusedThisFrame) {  // the key that started the edit is not part of it
    m_focusedThisFrame = false;
    return;
  }
  if (Input::GetKeyDown(Key::Escape)) {
    // Restoring raises onValueChanged if the text had changed; onEndEdit follows without onSubmit.
    Set(m_textAtStart, true);
    EndEdit(false);
    return;
  }
  if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::NumpadEnter)) {
    EndEdit(true);
    return;
  }
  if (Input::GetKeyDown(Key::Backspace) && !m_text.empty()) {
    size_t end = m_text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) --end;
    Set(std::string_view(m_text).substr(0, end), true);
  }
  // Unscaled time keeps the caret blinking at the same pace whatever the game's time scale.
  m_caretTime += Time::UnscaledDeltaTime();
  if (m_caretTime >= CaretBlinkSeconds) {
    m_caretTime = 0;
    m_caretShown = !m_caretShown;
    UpdateLabel();
  }
}

}  // namespace engine::ui
