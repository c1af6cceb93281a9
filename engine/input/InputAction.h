#pragma once
// InputAction: a named action with bindings to controls. Button actions start and perform when
// their actuation reaches the press point and cancel when it falls below the release point;
// value actions start and perform when actuated, perform again on every change, and cancel when
// the actuation returns to 0. Among several bindings the one with the largest actuation wins.
// Callbacks run during the input update (or at Disable, which cancels an action in progress);
// an exception from one is logged and the others still run.
// Bindings are a control path with processors, or a composite with parts and parameters.
// Actions belong to a map (InputActionMap) or stand alone.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/input/InputBindingComposite.h"
#include "engine/input/InputProcessor.h"

namespace engine {

class InputAction;
class InputActionMap;
class InputControl;

enum class InputActionType : uint8_t { Value, Button };
enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

// What a callback receives.
struct InputActionCallbackContext {
  InputAction* action = nullptr;
  InputActionPhase phase = InputActionPhase::Waiting;
  InputControl* control = nullptr;  // the control that drove the action, when known
  double time = 0.0;

  bool Started() const noexcept { return phase == InputActionPhase::Started; }
  bool Performed() const noexcept { return phase == InputActionPhase::Performed; }
  bool Canceled() const noexcept { return phase == InputActionPhase::Canceled; }
  // The action's value now (see InputAction::ReadValue).
  template <class T>
  T ReadValue() const;
  bool ReadValueAsButton() const;
};

// One binding as authored.
struct InputBinding {
  std::string path;        // a control path; empty for a composite
  std::string composite;   // a registered composite name; empty for a plain binding
  std::vector<std::pair<std::string, std::vector<std::string>>> parts;  // composite part -> paths
  std::string parameters;  // composite parameters "name=value,..."
  std::string processors;  // "invert,scale(factor=2)"
};

// Handlers of one action event; Add returns an id for Remove (safe while the event runs).
class InputActionEvent {
 public:
  using Handler = std::function<void(const InputActionCallbackContext&)>;
  int Add(Handler handler);
  void Remove(int id);
  size_t HandlerCount() const noexcept;
  void Invoke(const InputActionCallbackContext& context);

 private:
  struct Entry {
    int id;
    Handler handler;
    bool removed = false;
  };
  std::deque<Entry> m_entries;  // stable while a handler adds another
  int m_nextId = 1;
  int m_invoking = 0;
};

class InputAction final : public Object {
 public:
  InputAction(std::string name, InputActionType type);
  ~InputAction() override;
  std::string_view TypeName() const override { return "InputAction"; }

  InputActionType Type() const noexcept { return m_type; }
  // The map it belongs to, or null for a stand-alone action.
  InputActionMap* ActionMap() const noexcept { return m_map; }

  // Adds a binding; throws ArgumentException on a malformed path, an unknown processor, an unknown
  // composite, part or parameter.
  void AddBinding(InputBinding binding);
  void AddBinding(std::string path, std::string processors = "");
  const std::vector<InputBinding>& Bindings() const noexcept { return m_bindings; }

  // Enables the action: it follows its controls from the next input update.
  void Enable();
  // Disables it; an action in progress is canceled first.
  void Disable();
  bool Enabled() const noexcept { return m_phase != InputActionPhase::Disabled; }
  InputActionPhase Phase() const noexcept { return m_phase; }

  // The events: started, performed, canceled.
  InputActionEvent& StartedEvent() noexcept { return m_started; }
  InputActionEvent& PerformedEvent() noexcept { return m_performed; }
  InputActionEvent& CanceledEvent() noexcept { return m_canceled; }

  // The current value from the winning binding, with processors; default while disabled.
  // ReadValue<float>() on a 2-D value (or <Vector2> on a float) throws InvalidOperationException.
  template <class T>
  T ReadValue() const;
  // The actuation of the current value (0 while disabled).
  float Magnitude() const;
  // Actuation at or above the press point (released below the release point).
  bool IsPressed() const noexcept { return m_pressed; }
  // The actuation reached the press point in the current input update.
  bool WasPressedThisFrame() const;
  // The actuation fell below the release point in the current input update.
  bool WasReleasedThisFrame() const;
  // The action was performed in the current input update.
  bool WasPerformedThisFrame() const;
  // The control that drove the action last, or null.
  InputControl* ActiveControl() const noexcept { return m_activeControl; }

  // Sets a parameter of the action's processors and composites. name is "param" for every
  // processor or composite that has it, or "processor:param" / "composite:param" for one kind.
  // The override stays until set again and applies to bindings resolved later too.
  void ApplyParameterOverride(std::string_view name, float value);

 private:
  friend class InputSystem;
  friend class InputActionMap;

  struct Resolved;
  struct Value {
    Vector2 value;
    int dimensions = 0;  // 0: nothing bound or actuated
    float magnitude = 0.0f;
    InputControl* control = nullptr;
  };

  static std::unique_ptr<Resolved> Resolve(const InputBinding& binding,
                                           const std::vector<std::pair<std::string, float>>& overrides);
  void ResolveIfNeeded() const;
  Value Compute() const;
  bool BindsDevice(int deviceId) const;
  // Follows the controls after an event or state change (called by the input system).
  void Evaluate(double time);
  void Fire(InputActionEvent& event, InputActionPhase phase, InputControl* control, double time);
  Vector2 ReadVector(int dimensions) const;

  InputActionType m_type;
  InputActionMap* m_map = nullptr;
  std::vector<InputBinding> m_bindings;
  std::vector<std::pair<std::string, float>> m_overrides;
  mutable std::vector<std::unique_ptr<Resolved>> m_resolved;
  mutable uint64_t m_resolvedGeneration = 0;
  mutable bool m_resolvedValid = false;

  InputActionPhase m_phase = InputActionPhase::Disabled;
  bool m_pressed = false;
  bool m_needsInitialCheck = false;
  uint64_t m_pressedUpdate = 0;
  uint64_t m_releasedUpdate = 0;
  uint64_t m_performedUpdate = 0;
  InputControl* m_activeControl = nullptr;
  Vector2 m_lastValue;
  InputActionEvent m_started;
  InputActionEvent m_performed;
  InputActionEvent m_canceled;
};

template <>
float InputAction::ReadValue<float>() const;
template <>
Vector2 InputAction::ReadValue<Vector2>() const;
template <>
bool InputAction::ReadValue<bool>() const;

template <class T>
T InputActionCallbackContext::ReadValue() const {
  return action ? action->ReadValue<T>() : T{};
}

}  // namespace engine
