/*
 * Routes left clicks and submits through one guarded Press that invokes the click event.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflector.h"

namespace engine::ui {

void Button::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("m_OnClick", m_onClick);
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  m_onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) {
  Press();
  // Checked again because a listener may have disabled the button during Press, and then no
  // transition should play.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  DoStateTransition(SelectionState::Pressed, true);
  DoStateTransition(CurrentSelectionState(), false);
}

}  // namespace engine::ui
