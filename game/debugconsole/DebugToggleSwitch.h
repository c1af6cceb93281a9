#pragma once
// DebugToggleSwitch: a selectable two-state switch. SetIsOn invokes the change event (also when the
// state stays), moves the knob to the right edge (on) or the left edge (off), tints the target graphic
// with the state's colour and shows the state's text. A click, or a submit while selected, toggles it.

#include <string>

#include "engine/core/Color.h"
#include "engine/rx/Observable.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace game::debugconsole {

class DebugToggleSwitch final : public engine::ui::Selectable,
                                public engine::ui::IPointerClickHandler,
                                public engine::ui::ISubmitHandler {
 public:
  std::string_view TypeName() const override { return "DebugToggleSwitch"; }
  void Reflect(engine::Reflector& r) override;

  bool IsOn() const noexcept { return m_isOn; }
  // Throws NullReferenceException after the event when the knob or the target graphic is missing.
  void SetIsOn(bool value);
  void Toggle() { SetIsOn(!m_isOn); }
  // IsOn now, then every value the change event carries.
  engine::rx::Observable<bool> OnValueChangedAsObservable();
  engine::Event<bool>& OnValueChanged() noexcept { return m_onValueChanged; }

  const std::string& OffText() const noexcept { return m_offText; }
  void SetOffText(std::string text) { m_offText = std::move(text); }
  const std::string& OnText() const noexcept { return m_onText; }
  void SetOnText(std::string text) { m_onText = std::move(text); }
  const engine::Color& OffColor() const noexcept { return m_offColor; }
  void SetOffColor(const engine::Color& c) { m_offColor = c; }
  const engine::Color& OnColor() const noexcept { return m_onColor; }
  void SetOnColor(const engine::Color& c) { m_onColor = c; }

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void OnSubmit(engine::ui::BaseEventData& eventData) override;

  engine::Ref<engine::ui::RectTransform> m_knob;
  engine::Ref<engine::ui::Text> m_label;

 private:
  std::string m_offText = "Off";
  engine::Color m_offColor{0.35f, 0.35f, 0.35f, 1.0f};
  std::string m_onText = "On";
  engine::Color m_onColor{0.2f, 0.7f, 0.3f, 1.0f};
  engine::Event<bool> m_onValueChanged;
  bool m_isOn = false;
};

}  // namespace game::debugconsole
