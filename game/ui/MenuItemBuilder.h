#pragma once
// MenuItemBuilder<TContext>: attaches a screen's typed callbacks to a menu entry in one chain:
//   MenuItemBuilder<Screen*>::Begin(button, this).OnSubmit([](Screen* s) { s->Next(); });
//   MenuItemBuilder<Screen*>::BeginSelector(row, this, stored).OnValueChanged([](Screen* s, int i) { ... });
// Begin and BeginSelector clear every earlier callback, so each visit starts fresh. The entry stores
// the typed callback as the argument and one shared wrapper per context type as the callback; a
// context or argument of another type throws InvalidCastException when the entry runs it.
// BeginSelector applies the initial index (no change callbacks) and wires the step buttons to
// ChangeValue(0, -1) and (0, 1); a missing step button is skipped with a warning.

#include <any>
#include <functional>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/ValueSelectorMenuItem.h"

namespace game {

template <class TContext>
class MenuItemBuilder {
 public:
  using Callback = std::function<void(TContext)>;
  using ChangeCallback = std::function<void(TContext, int)>;

  explicit MenuItemBuilder(MenuItem* entry) : Entry(entry) {}

  static MenuItemBuilder Begin(ButtonMenuItem& entry, TContext context) {
    entry.Context = context;
    entry.SelectArgs.clear();
    entry.SelectCallbacks.clear();
    entry.SubmitArgs.clear();
    entry.SubmitCallbacks.clear();
    return MenuItemBuilder(&entry);
  }

  static MenuItemBuilder BeginSelector(ValueSelectorMenuItem& selector, TContext context, int index) {
    selector.SetIndex(index);
    selector.Context = context;
    selector.SelectArgs.clear();
    selector.SelectCallbacks.clear();
    selector.ChangeArgs.clear();
    selector.ChangeCallbacks.clear();
    selector.Apply(selector.Index());
    WireStep(selector, selector.DecreaseButton(), -1, "decrease");
    WireStep(selector, selector.IncreaseButton(), 1, "increase");
    return MenuItemBuilder(&selector);
  }

  MenuItemBuilder OnSubmit(Callback callback) const {
    if (auto* button = dynamic_cast<ButtonMenuItem*>(Entry)) {
      button->SubmitArgs.emplace_back(std::move(callback));
      button->SubmitCallbacks.push_back(Wrapper());
    }
    return *this;
  }

  MenuItemBuilder OnSelect(Callback callback) const {
    if (auto* button = dynamic_cast<ButtonMenuItem*>(Entry)) {
      button->SelectArgs.emplace_back(std::move(callback));
      button->SelectCallbacks.push_back(Wrapper());
    } else if (auto* selector = dynamic_cast<ValueSelectorMenuItem*>(Entry)) {
      selector->SelectArgs.emplace_back(std::move(callback));
      selector->SelectCallbacks.push_back(Wrapper());
    }
    return *this;
  }

  MenuItemBuilder OnValueChanged(ChangeCallback callback) const {
    if (auto* selector = dynamic_cast<ValueSelectorMenuItem*>(Entry)) {
      selector->ChangeArgs.emplace_back(std::move(callback));
      selector->ChangeCallbacks.push_back(ChangeWrapper());
    }
    return *this;
  }

  MenuItem* Entry;

 private:
  template <class T>
  static T Cast(const std::any& value) {
    try {
      return std::any_cast<T>(value);
    } catch (const std::bad_any_cast&) {
      throw engine::InvalidCastException("Specified cast is not valid.");
    }
  }

  static const MenuCallback& Wrapper() {
    static const MenuCallback wrapper = [](const std::any& context, const std::any& argument) {
      const Callback* typed = std::any_cast<Callback>(&argument);
      if (!typed) throw engine::InvalidCastException("Specified cast is not valid.");
      (*typed)(Cast<TContext>(context));
    };
    return wrapper;
  }

  static const MenuChangeCallback& ChangeWrapper() {
    static const MenuChangeCallback wrapper = [](const std::any& context, const std::any& argument, int index) {
      const ChangeCallback* typed = std::any_cast<ChangeCallback>(&argument);
      if (!typed) throw engine::InvalidCastException("Specified cast is not valid.");
      (*typed)(Cast<TContext>(context), index);
    };
    return wrapper;
  }

  static void WireStep(ValueSelectorMenuItem& selector, ButtonMenuItem* button, int step, const char* which) {
    if (!button) {
      engine::Log::Warning(std::string("The value selector '") + selector.GetGameObject()->Name() + "' has no " + which +
                           " button; that step is not wired");
      return;
    }
    MenuItemBuilder<ValueSelectorMenuItem*>::Begin(*button, &selector).OnSubmit([step](ValueSelectorMenuItem* s) {
      s->ChangeValue(0, step);
    });
  }
};

}  // namespace game
