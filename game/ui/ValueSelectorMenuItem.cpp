/*
 * Lets a menu entry step through a list of values. ChangeValue moves m_index, runs the callbacks
 * set in code, then the reflected event, and finally Apply, with which each concrete selector
 * shows the value in its target. Callbacks and their arguments lie in parallel lists, where
 * element i of one belongs to element i of the other, so the two must grow together.
 */
#include "game/ui/ValueSelectorMenuItem.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace game {

void ValueSelectorMenuItem::Reflect(engine::Reflector& r) {
  MenuItem::Reflect(r);
  r.Field("m_decreaseButton", m_decreaseButton);
  r.Field("m_increaseButton", m_increaseButton);
  r.Field("m_onSelected", m_onSelected);
  r.Field("m_onDeselected", m_onDeselected);
  r.Field("m_onValueChanged", m_onValueChanged);
  r.Field("m_index", m_index);
}

void ValueSelectorMenuItem::Select() {
  MenuItem::Select();
  for (size_t i = 0; i < SelectCallbacks.size(); ++i) SelectCallbacks[i](Context, SelectArgs[i]);
  m_onSelected.Invoke();
}

void ValueSelectorMenuItem::Deselect() {
  PlayTrigger(DeselectTriggerHash());
  m_onDeselected.Invoke();
}

bool ValueSelectorMenuItem::HasValues() const {
  if (Count() > 0) return true;
  engine::Log::Warning("The value selector '" + GetGameObject()->Name() + "' has no values; nothing to change or show");
  return false;
}

void ValueSelectorMenuItem::CheckValueIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw engine::ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
  }
}

void ValueSelectorMenuItem::ChangeValue(int x, int y) {
  (void)x;
  // Without values a step back would leave the index at -1, so an empty selector stops here with a
  // warning.
  if (!HasValues()) return;
  // With three values, a step up from index 2 wraps to 0 and a step down from 0 wraps to 2. A y of
  // 0 keeps the index but still runs the callbacks and the refresh.
  if (y > 0) {
    if (++m_index >= Count()) m_index = 0;
  } else if (y < 0) {
    if (--m_index < 0) m_index = Count() - 1;
  }
  for (size_t i = 0; i < ChangeCallbacks.size(); ++i) ChangeCallbacks[i](Context, ChangeArgs[i], m_index);
  m_onValueChanged.Invoke();
  Apply(m_index);
}

void LabeledValue::Reflect(engine::Reflector& r) {
  r.Field("m_value", m_value);
  r.Field("m_label", m_label);
}

void LabeledValueSelectorMenuItem::Apply(int index) {
  // An empty list only logs a warning, whereas a bad index into a filled list throws.
  if (!HasValues()) return;
  CheckValueIndex(index);
  if (engine::ui::Text* text = m_target.Get()) text->SetText(Values[static_cast<size_t>(index)].Label());
}

void TextValueSelectorMenuItem::Apply(int index) {
  if (!HasValues()) return;
  CheckValueIndex(index);
  if (engine::ui::Text* text = m_target.Get()) text->SetText(Values[static_cast<size_t>(index)]);
}

void LocalizedValueSelectorMenuItem::Apply(int index) {
  if (!HasValues()) return;
  CheckValueIndex(index);
  if (LocalizedLabel* label = m_target.Get()) label->SetReference(Values[static_cast<size_t>(index)]);
}

}  // namespace game
