#pragma once
// InputBinder<TContext>: a screen's per-frame input table over an InputActionSet, written as one
// chain evaluated every frame:
//   InputBinder<Screen*>::Create(actions, this)
//       .OnButton3([](Screen* s) { s->Submit(); })
//       .OnAxis2PositiveRepeat([](Screen* s) { s->Up(); });
// A missing callback is skipped. Button operations (pressed this frame) end both running repeats
// (InputHook::Invoke) before their callback, also without one. Axis operations test pressed this
// frame (While: held), then the sign of the action's value.
//
// Hold-to-repeat (the ...Repeat operations): a release seen by a repeat operation of the axis ends
// its repeat; a press with the operation's sign runs the callback, ends the axis's repeat and starts
// a new one that runs the callback 0.25 s after the press and then every 0.1 s. A tick runs only
// while the axis is still held with the press's sign and a repeat operation of that axis ran this
// frame or the last; otherwise the repeat ends itself (so a screen that stopped polling is never
// called into). One repeat per axis for the whole program.
//
// InputActionHandlers<TContext>: the same tests run handlers and answer whether the action fired;
// their button tests do not end repeats.

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/input/InputAction.h"
#include "engine/rx/Sources.h"
#include "game/services/input/InputActionSet.h"
#include "game/ui/InputHook.h"

namespace game {

inline constexpr float RepeatFirstDelaySeconds = 0.25f;
inline constexpr float RepeatPeriodSeconds = 0.1f;

template <class TContext>
class InputBinder {
 public:
  using Callback = std::function<void(TContext)>;
  using ValueCallback = std::function<void(TContext, float)>;

  static InputBinder Create(const InputActionSet& actions, TContext context) { return InputBinder(actions, context); }

  InputBinder OnButton3(const Callback& c) const { return Button(3, c); }
  InputBinder OnButton4(const Callback& c) const { return Button(4, c); }
  InputBinder OnButton5(const Callback& c) const { return Button(5, c); }
  InputBinder OnButton7(const Callback& c) const { return Button(7, c); }
  InputBinder OnButton12(const Callback& c) const { return Button(12, c); }

  InputBinder OnAxis1Positive(const Callback& c) const { return Pressed(1, c, [](float v) { return v > 0; }); }
  InputBinder OnAxis1Negative(const Callback& c) const { return Pressed(1, c, [](float v) { return v < 0; }); }
  InputBinder OnAxis1Any(const Callback& c) const { return Pressed(1, c, [](float v) { return std::fabs(v) > 0; }); }
  InputBinder OnAxis2Positive(const Callback& c) const { return Pressed(2, c, [](float v) { return v > 0; }); }
  InputBinder OnAxis2Negative(const Callback& c) const { return Pressed(2, c, [](float v) { return v < 0; }); }
  InputBinder OnAxis2Any(const Callback& c) const { return Pressed(2, c, [](float v) { return std::fabs(v) > 0; }); }

  InputBinder WhileAxis2(const ValueCallback& c) const {
    engine::InputAction* action = Actions.Slot(2);
    if (action && action->IsPressed()) {
      const float v = action->ReadValue<float>();
      if (std::fabs(v) > 0 && c) c(Context, v);
    }
    return *this;
  }

  InputBinder OnAxis1PositiveRepeat(const Callback& c) const { return Repeat(1, 1, c); }
  InputBinder OnAxis1NegativeRepeat(const Callback& c) const { return Repeat(1, -1, c); }
  InputBinder OnAxis2PositiveRepeat(const Callback& c) const { return Repeat(2, 1, c); }
  InputBinder OnAxis2NegativeRepeat(const Callback& c) const { return Repeat(2, -1, c); }

  InputActionSet Actions;
  TContext Context;

 private:
  InputBinder(const InputActionSet& actions, TContext context) : Actions(actions), Context(context) {}

  InputBinder Button(int slot, const Callback& c) const {
    engine::InputAction* action = Actions.Slot(slot);
    if (action && action->WasPressedThisFrame()) {
      InputHook::Invoke();
      if (c) c(Context);
    }
    return *this;
  }

  template <class Condition>
  InputBinder Pressed(int slot, const Callback& c, Condition condition) const {
    engine::InputAction* action = Actions.Slot(slot);
    if (action && action->WasPressedThisFrame() && condition(action->ReadValue<float>()) && c) c(Context);
    return *this;
  }

  static bool HasSign(float value, int sign) { return sign > 0 ? value > 0 : value < 0; }

  InputBinder Repeat(int slot, int sign, const Callback& c) const {
    const int holder = slot - 1;
    InputHook::NotePolled(holder);
    engine::InputAction* action = Actions.Slot(slot);
    auto& handle = InputHook::ActiveRepeats()[static_cast<size_t>(holder)];
    if (!action || !action->IsPressed()) {
      if (handle) handle->Dispose();
      return *this;
    }
    if (!action->WasPressedThisFrame() || !HasSign(action->ReadValue<float>(), sign)) return *this;
    if (c) c(Context);
    if (handle) handle->Dispose();
    engine::Ref<engine::InputAction> watched(action);
    const TContext context = Context;
    auto self = std::make_shared<std::weak_ptr<engine::rx::IDisposable>>();  // weak: no cycle
    auto subscription = engine::rx::Timer(RepeatFirstDelaySeconds, RepeatPeriodSeconds)
                            .Subscribe([watched, sign, holder, c, context, self](const long&) {
                              engine::InputAction* a = watched.Get();
                              if (!a || !a->IsPressed() || !HasSign(a->ReadValue<float>(), sign) || !InputHook::PolledRecently(holder)) {
                                if (auto own = self->lock()) own->Dispose();
                                return;
                              }
                              if (c) c(context);
                            });
    *self = subscription;
    handle = subscription;
    return *this;
  }
};

template <class TContext>
struct InputActionHandlers {
  using Handler = std::function<void(TContext)>;
  using ValueHandler = std::function<void(TContext, float)>;

  static bool TryButton3(const InputActionSet& a, TContext c, const Handler& h) { return Try(a, 3, c, h); }
  static bool TryButton4(const InputActionSet& a, TContext c, const Handler& h) { return Try(a, 4, c, h); }
  static bool TryButton5(const InputActionSet& a, TContext c, const Handler& h) { return Try(a, 5, c, h); }

  // The first handler, then the choice picked by kind 0..4 (none for another kind).
  static bool TryButton3Choice(const InputActionSet& a, int kind, TContext c, const Handler& first,
                               const std::array<Handler, 5>& choices) {
    if (!Fired(a, 3)) return false;
    if (first) first(c);
    if (kind >= 0 && kind < 5 && choices[static_cast<size_t>(kind)]) choices[static_cast<size_t>(kind)](c);
    return true;
  }

  static bool TryAxis1(const InputActionSet& a, TContext c, const ValueHandler& value, const ValueHandler& negative,
                       const ValueHandler& positive) {
    return Axis(a.Slot(1), false, c, value, positive, negative);
  }
  static bool TryAxis2(const InputActionSet& a, TContext c, const ValueHandler& value, const ValueHandler& positive,
                       const ValueHandler& negative) {
    return Axis(a.Slot(2), false, c, value, positive, negative);
  }
  static bool WhileAxis2(const InputActionSet& a, TContext c, const ValueHandler& value, const ValueHandler& positive,
                         const ValueHandler& negative) {
    return Axis(a.Slot(2), true, c, value, positive, negative);
  }

 private:
  static bool Fired(const InputActionSet& a, int slot) {
    engine::InputAction* action = a.Slot(slot);
    return action && action->WasPressedThisFrame();
  }
  static bool Try(const InputActionSet& a, int slot, TContext c, const Handler& h) {
    if (!Fired(a, slot)) return false;
    if (h) h(c);
    return true;
  }
  static bool Axis(engine::InputAction* action, bool held, TContext c, const ValueHandler& value,
                   const ValueHandler& positive, const ValueHandler& negative) {
    if (!action || !(held ? action->IsPressed() : action->WasPressedThisFrame())) return false;
    const float v = action->ReadValue<float>();
    if (value) value(c, v);
    if (v > 0 && positive) positive(c, v);
    if (v < 0 && negative) negative(c, v);
    return true;
  }
};

}  // namespace game
