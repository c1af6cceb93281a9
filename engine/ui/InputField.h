#pragma once
// InputField: a selectable text entry. Selecting or clicking it starts editing (submit starts it too
// when not editing); typed characters are appended (up to the character limit, in characters, when
// one is set), Backspace removes the last one, Enter ends the edit with onSubmit and onEndEdit, Escape
// ends it restoring the text it began with, and losing the selection ends it with onEndEdit. Moves do
// not navigate away while editing. Its text component shows the text (with a caret while editing);
// the placeholder shows while the text is empty.

#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// The on-screen keyboard a field asks for on touch devices (no such keyboard here: kept for the
// field's users).
enum class TouchScreenKeyboardType { Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2, URL = 3, NumberPad = 4 };

class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISubmitHandler,
                         public IUpdateSelectedHandler {
 public:
  std::string_view TypeName() const override { return "InputField"; }
  void Reflect(Reflector& r) override;

  const std::string& GetText() const noexcept { return m_text; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  int CharacterLimit() const noexcept { return m_characterLimit; }
  void SetCharacterLimit(int limit);
  TouchScreenKeyboardType KeyboardType() const noexcept { return m_keyboardType; }
  void SetKeyboardType(TouchScreenKeyboardType type) noexcept { m_keyboardType = type; }
  bool ReadOnly() const noexcept { return m_readOnly; }
  void SetReadOnly(bool value) { m_readOnly = value; }
  Text* TextComponent() const noexcept { return m_textComponent.Get(); }
  void SetTextComponent(Text* text);
  Graphic* Placeholder() const noexcept { return m_placeholder.Get(); }
  void SetPlaceholder(Graphic* graphic);
  Event<std::string>& OnValueChanged() noexcept { return m_onValueChanged; }
  Event<std::string>& OnEndEdit() noexcept { return m_onEndEdit; }
  Event<std::string>& OnSubmitText() noexcept { return m_onSubmit; }

  bool IsFocused() const noexcept { return m_focused; }
  void ActivateInputField();
  void DeactivateInputField();
  // Typed text (what the keyboard's text events deliver): appended while editing.
  void AppendText(std::string_view utf8);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(std::string_view text, bool notify);
  void UpdateLabel();
  void EndEdit(bool submitted);

  Ref<Text> m_textComponent;
  Ref<Graphic> m_placeholder;
  std::string m_text;
  int m_characterLimit = 0;
  bool m_readOnly = false;
  TouchScreenKeyboardType m_keyboardType = TouchScreenKeyboardType::Default;
  Event<std::string> m_onValueChanged;
  Event<std::string> m_onEndEdit;
  Event<std::string> m_onSubmit;

  bool m_focused = false;
  bool m_focusedThisFrame = false;
  std::string m_textAtStart;
  int m_textListener = 0;
  float m_caretTime = 0;
  bool m_caretShown = true;
};

}  // namespace engine::ui
