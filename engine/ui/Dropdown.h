#pragma once
// Dropdown: a selectable showing one of its options in a caption text. A click or submit opens a list
// built from its template (an inactive child holding one item: a Toggle with a label Text): one item
// per option, the current one on and selected. Choosing an item sets the value (onValueChanged gets
// it) and closes the list; cancel closes it unchanged.

#include <string>
#include <vector>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class Toggle;

class Dropdown final : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
 public:
  struct OptionData {
    std::string m_Text;
    void Reflect(Reflector& r) { r.Field("m_Text", m_Text); }
  };

  std::string_view TypeName() const override { return "Dropdown"; }
  void Reflect(Reflector& r) override;

  int Value() const noexcept { return m_value; }
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  const std::vector<OptionData>& Options() const noexcept { return m_options; }
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions();
  Text* CaptionText() const noexcept { return m_captionText.Get(); }
  void SetCaptionText(Text* text);
  RectTransform* Template() const noexcept { return m_template.Get(); }
  // The template stays inactive: only its copies show.
  void SetTemplate(RectTransform* rt);
  Event<int>& OnValueChanged() noexcept { return m_onValueChanged; }
  // Shows the caption of the current option.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const noexcept { return static_cast<bool>(m_list); }
  // The list's item toggles while it is open, in option order.
  const std::vector<Toggle*>& Items() const noexcept { return m_items; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnCancel(BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(int value, bool notify);
  Ref<RectTransform> m_template;
  Ref<Text> m_captionText;
  int m_value = 0;
  std::vector<OptionData> m_options;
  Event<int> m_onValueChanged;
  Ref<GameObject> m_list;
  std::vector<Toggle*> m_items;
};

// Engine use: added to each item of an open list, so cancel on an item closes its dropdown.
class DropdownItem final : public MonoBehaviour, public ICancelHandler {
 public:
  std::string_view TypeName() const override { return "DropdownItem"; }
  void SetDropdown(Dropdown* dropdown) { m_dropdown = Ref<Dropdown>(dropdown); }
  void OnCancel(BaseEventData& eventData) override {
    if (Dropdown* d = m_dropdown.Get()) d->OnCancel(eventData);
  }

 private:
  Ref<Dropdown> m_dropdown;
};

}  // namespace engine::ui
