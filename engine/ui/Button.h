#pragma once
// Button: a selectable that invokes onClick when clicked with the left button or submitted, while
// active and interactable. A submit shows the pressed colour, then fades back.

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  std::string_view TypeName() const override { return "Button"; }
  void Reflect(Reflector& r) override;

  Event<>& OnClick() noexcept { return m_onClick; }
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  void Press();
  Event<> m_onClick;
};

}  // namespace engine::ui
