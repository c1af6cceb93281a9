#pragma once
// ValueSelectorMenuItem: a menu entry holding an index into a list of values, stepped with
// wrap-around by ChangeValue (only the sign of y counts; 0 keeps the index). Each ChangeValue runs
// the change callbacks with the index, raises OnValueChanged and applies the index, also when it
// did not move. Submitting a selector does nothing (false). Its two step buttons (DecreaseButton,
// IncreaseButton) are wired by MenuItemBuilder::BeginSelector.
//
// List-backed variants show the value: LabeledValueSelectorMenuItem (a LabeledValue's label),
// TextValueSelectorMenuItem (a string) and LocalizedValueSelectorMenuItem (a localised string
// reference, through LocalizedLabel). A selector without values changes and applies nothing and
// warns; Apply of an index outside the values throws ArgumentOutOfRangeException.

#include <any>
#include <string>
#include <vector>

#include "engine/ui/Event.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/MenuItem.h"

namespace game {

// (context, argument, index).
using MenuChangeCallback = std::function<void(const std::any& context, const std::any& argument, int index)>;

class ValueSelectorMenuItem : public MenuItem {
 public:
  void Reflect(engine::Reflector& r) override;

  void Select() override;
  void Deselect() override;
  void ChangeValue(int x, int y) override;
  bool Submit() override { return false; }

  virtual int Count() const = 0;
  virtual void Apply(int index) = 0;

  int Index() const noexcept { return m_index; }
  void SetIndex(int index) noexcept { m_index = index; }
  ButtonMenuItem* DecreaseButton() const { return m_decreaseButton.Get(); }
  ButtonMenuItem* IncreaseButton() const { return m_increaseButton.Get(); }
  void SetStepButtons(ButtonMenuItem* decrease, ButtonMenuItem* increase) {
    m_decreaseButton = decrease;
    m_increaseButton = increase;
  }
  engine::Event<>& OnSelected() noexcept { return m_onSelected; }
  engine::Event<>& OnDeselected() noexcept { return m_onDeselected; }
  engine::Event<>& OnValueChanged() noexcept { return m_onValueChanged; }

  // The builders' access (MenuItemBuilder).
  std::any Context;
  std::vector<std::any> SelectArgs;
  std::vector<MenuCallback> SelectCallbacks;
  std::vector<std::any> ChangeArgs;
  std::vector<MenuChangeCallback> ChangeCallbacks;

 protected:
  // Logs the warning of a selector without values; true when it has some.
  bool HasValues() const;
  // ArgumentOutOfRangeException unless 0 <= index < Count().
  void CheckValueIndex(int index) const;

 private:
  engine::Ref<ButtonMenuItem> m_decreaseButton, m_increaseButton;
  engine::Event<> m_onSelected, m_onDeselected, m_onValueChanged;
  int m_index = 0;
};

// A value with the label that shows it.
struct LabeledValue {
  LabeledValue() = default;
  explicit LabeledValue(int value, std::string label = {}) : m_value(value), m_label(std::move(label)) {}
  int Value() const noexcept { return m_value; }
  const std::string& Label() const noexcept { return m_label; }
  void Reflect(engine::Reflector& r);

  int m_value = 0;
  std::string m_label;
};

// The variants: Values of one element type and the component that shows the value.
template <class TValue, class TTarget>
class ListValueSelectorMenuItem : public ValueSelectorMenuItem {
 public:
  void Reflect(engine::Reflector& r) override {
    ValueSelectorMenuItem::Reflect(r);
    r.Field("m_target", m_target);
    r.Field("m_values", Values);
  }
  int Count() const override { return static_cast<int>(Values.size()); }
  TTarget* Target() const { return m_target.Get(); }
  void SetTarget(TTarget* target) { m_target = target; }

  std::vector<TValue> Values;

 protected:
  engine::Ref<TTarget> m_target;
};

class LabeledValueSelectorMenuItem final : public ListValueSelectorMenuItem<LabeledValue, engine::ui::Text> {
 public:
  ENGINE_TYPE_NAME(LabeledValueSelectorMenuItem)
  void Apply(int index) override;
};

class TextValueSelectorMenuItem final : public ListValueSelectorMenuItem<std::string, engine::ui::Text> {
 public:
  ENGINE_TYPE_NAME(TextValueSelectorMenuItem)
  void Apply(int index) override;
};

class LocalizedValueSelectorMenuItem final : public ListValueSelectorMenuItem<LocalizedStringRef, LocalizedLabel> {
 public:
  ENGINE_TYPE_NAME(LocalizedValueSelectorMenuItem)
  void Apply(int index) override;
};

}  // namespace game
