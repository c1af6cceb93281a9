/*
 * Holds one selectable menu entry: input calls go into two subjects, and the selection flag
 * decides whether subscribers hear them. Select and Deselect set that flag and swap the background
 * between the highlight and a saved colour, which has to be read before the first highlight.
 */
#include "game/debugconsole/DebugMenuItem.h"

#include "engine/core/Reflector.h"

namespace game::debugconsole {

void DebugMenuItem::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_label", m_label);
  r.Field("m_background", m_background);
  // The links are reflected so destruction clears them (neighbours name each other).
  r.Field("m_previous", m_previous);
  r.Field("m_next", m_next);
}

void DebugMenuItem::Awake() { SaveNormalColor(); }

void DebugMenuItem::SaveNormalColor() {
  // The flag keeps a later Select from storing the highlight as the normal colour; without a
  // background it stays false, so the next call tries again.
  if (m_normalSaved || !m_background) return;
  m_normalColor = m_background->Color();
  m_normalSaved = true;
}

std::string DebugMenuItem::Label() const {
  if (const engine::ui::Text* text = m_label.Get()) return text->GetText();
  return "";
}

void DebugMenuItem::SetLabel(std::string_view text) {
  if (engine::ui::Text* label = m_label.Get()) label->SetText(text);
}

void DebugMenuItem::Select() {
  m_isSelected = true;
  SaveNormalColor();
  if (engine::ui::Graphic* background = m_background.Get()) background->SetColor(HighlightColor);
}

void DebugMenuItem::Deselect() {
  m_isSelected = false;
  if (engine::ui::Graphic* background = m_background.Get()) background->SetColor(m_normalColor);
}

void DebugMenuItem::Submit() { m_submitted.OnNext(engine::rx::Unit{}); }

void DebugMenuItem::MoveHorizontal(float x) { m_horizontal.OnNext(x); }

engine::rx::Observable<engine::rx::Unit> DebugMenuItem::Submitted() const {
  // Only the item publishes on its subjects, so the predicate never outlives it.
  const DebugMenuItem* self = this;
  // The flag is tested when a value is published, not when the caller subscribes, so a
  // subscription made before selection starts passing values after Select.
  return m_submitted.AsObservable().Where([self](const engine::rx::Unit&) { return self->m_isSelected; });
}

engine::rx::Observable<float> DebugMenuItem::HorizontalMoved() const {
  const DebugMenuItem* self = this;
  return m_horizontal.AsObservable().Where([self](const float&) { return self->m_isSelected; });
}

}  // namespace game::debugconsole
