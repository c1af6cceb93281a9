/*
 * Connects authored bindings to live controls and turns their values into action phases and
 * events. AddBinding checks and stores a binding; Resolve finds its controls, and the result is
 * cached until the bindings, the overrides or the device generation change. Compute picks the
 * strongest value among the bindings, both for the polling reads and for Evaluate. Evaluate
 * compares that value with the action's stored state and fires started, performed and canceled
 * through Fire. It does nothing until Enable has been called.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputProcessor.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"

namespace engine {

// [SECTION] Events

int InputActionEvent::Add(Handler handler) {
  if (!handler) throw ArgumentNullException("An input action handler must not be empty");
  m_entries.push_back(Entry{m_nextId, std::move(handler)});
  // Ids count up and are not handed out again, so removing an old id a second time finds nothing.
  return m_nextId++;
}

void InputActionEvent::Remove(int id) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->id != id) continue;
    if (m_invoking > 0) {
      // Erasing during Invoke would shift the entries under its index loop and could destroy the
      // handler that is running, so the entry is only marked.
      it->removed = true;
    } else {
      m_entries.erase(it);
    }
    return;
  }
}

size_t InputActionEvent::HandlerCount() const noexcept {
  return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

void InputActionEvent::Invoke(const InputActionCallbackContext& context) {
  // A depth rather than a flag, because a handler can cause the same event to fire again; marked
  // entries are erased when the outermost call ends.
  ++m_invoking;
  // Handlers added while invoking wait for the next event.
  const size_t count = m_entries.size();
  for (size_t i = 0; i < count; ++i) {
    if (m_entries[i].removed) continue;
    // A throwing handler is logged and the rest still run. Letting the exception out would also
    // skip the decrement below, and removals would then stay deferred.
    try {
      m_entries[i].handler(context);
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  if (--m_invoking == 0) {
    std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
  }
}

// Asks the action for its magnitude at the time of the call, not for a value saved with the event;
// without an action it is false.
bool InputActionCallbackContext::ReadValueAsButton() const {
  return action && action->Magnitude() >= InputSettings::DefaultButtonPressPoint();
}

// [SECTION] Binding resolution

struct InputAction::Resolved {
  // Filled for a plain path binding; a composite binding fills composite and parts instead.
  std::vector<InputControl*> controls;
  std::unique_ptr<InputBindingCompositeBase> composite;
  std::vector<std::vector<InputControl*>> parts;  // by part number - 1
  std::vector<InputProcessor> processors;
  // Ids of the devices that supplied a control, without duplicates; BindsDevice searches them.
  std::vector<int> devices;
};

namespace {


// Splits "scope:name" into its parts; scope is empty without a colon.
std::pair<std::string_view, std::string_view> SplitOverride(std::string_view name) {
  // Only the first colon splits: "a:b:c" gives "a" and "b:c". Both views point into name, so its
  // characters must outlive them.
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {{}, name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

// Passed to a composite's Fields() to collect its part names in declaration order, along with the
// addresses of the part number fields. Assign writes through those addresses later, so the
// composite must stay alive in the meantime.
class PartNumbering final : public InputCompositeFields {
 public:
  std::vector<std::string> names;
  void Part(const char* name, int& partNumber) override {
    names.emplace_back(name);
    // Real numbers start at 1, so a part the binding leaves out keeps 0.
    partNumber = 0;  // set once the binding's parts are known
    m_numbers.push_back(&partNumber);
  }
  void Parameter(const char*, float&) override {}
  void Parameter(const char*, int&) override {}
  void Parameter(const char*, bool&) override {}
  void Assign(size_t index, int number) { *m_numbers[index] = number; }

 private:
  std::vector<int*> m_numbers;
};

// Passed to Fields() to write one value into the parameter of that name. The value arrives as a
// float: an int parameter gets it rounded (1.6 becomes 2) and a bool is true for anything but 0.
// found tells the caller whether the name exists.
class ParameterSetter final : public InputCompositeFields {
 public:
  ParameterSetter(std::string_view name, float value) : m_name(name), m_value(value) {}
  bool found = false;
  void Part(const char*, int&) override {}
  void Parameter(const char* name, float& value) override {
    if (Matches(name)) value = m_value;
  }
  void Parameter(const char* name, int& value) override {
    if (Matches(name)) value = static_cast<int>(std::lround(m_value));
  }
  void Parameter(const char* name, bool& value) override {
    if (Matches(name)) value = m_value != 0.0f;
  }

 private:
  bool Matches(const char* name) {
    if (!InputControlPath::NamesEqual(name, m_name)) return false;
    found = true;
    return true;
  }
  std::string_view m_name;
  float m_value;
};

// Takes at most one control from each device, in device order. An empty result is not an error:
// the path may match once another device is added.
std::vector<InputControl*> MatchControls(const std::string& path) {
  std::vector<InputControl*> out;
  for (InputDevice* device : InputSystem::Devices()) {
    if (InputControl* c = InputControlPath::Match(path, *device)) out.push_back(c);
  }
  return out;
}

void AddDevices(std::vector<int>& devices, const std::vector<InputControl*>& controls) {
  for (InputControl* c : controls) {
    if (std::find(devices.begin(), devices.end(), c->Device().DeviceId()) == devices.end()) {
      devices.push_back(c->Device().DeviceId());
    }
  }
}

}  // namespace

// Builds the run-time form of one binding from the current devices, and throws when the binding
// itself is wrong. AddBinding relies on that as its check.
std::unique_ptr<InputAction::Resolved> InputAction::Resolve(
    const InputBinding& binding, const std::vector<std::pair<std::string, float>>& overrides) {
  auto r = std::make_unique<InputAction::Resolved>();
  r->processors = InputProcessor::ParseList(binding.processors);
  if (binding.composite.empty()) {
    if (binding.path.empty()) throw ArgumentException("A binding needs a control path or a composite");
    // Runs even when there are no devices, in which case MatchControls would not look at the path
    // at all.
    InputControlPath::Parse(binding.path);
    r->controls = MatchControls(binding.path);
    AddDevices(r->devices, r->controls);
  } else {
    r->composite = InputSystem::CreateBindingComposite(binding.composite);
    if (!r->composite) throw ArgumentException(fmt::format("Unknown binding composite '{}'", binding.composite));
    PartNumbering numbering;
    r->composite->Fields(numbering);
    r->parts.resize(numbering.names.size());
    for (const auto& [partName, paths] : binding.parts) {
      size_t index = 0;
      while (index < numbering.names.size() && !InputControlPath::NamesEqual(numbering.names[index], partName)) ++index;
      if (index == numbering.names.size()) {
        throw ArgumentException(fmt::format("Composite '{}' has no part '{}'", binding.composite, partName));
      }
      // Numbers are the index plus 1. For AxisComposite "positive" has index 1, so m_positive
      // becomes 2 and its controls go into parts[1].
      numbering.Assign(index, static_cast<int>(index + 1));
      for (const std::string& path : paths) {
        InputControlPath::Parse(path);
        for (InputControl* c : MatchControls(path)) r->parts[index].push_back(c);
      }
      AddDevices(r->devices, r->parts[index]);
    }
    // Authored parameters, then run-time overrides.
    InputProcessor::ForEachParameter(
        binding.parameters, binding.parameters,
        [](std::string_view item) { return fmt::format("Composite parameter '{}' has no value", item); },
        [&](std::string_view name, float value) {
          // Each parameter takes its own pass over the fields. A name the composite lacks is an
          // error here, unlike in the overrides below.
          ParameterSetter setter(name, value);
          r->composite->Fields(setter);
          if (!setter.found) {
            throw ArgumentException(fmt::format("Composite '{}' has no parameter '{}'", binding.composite, name));
          }
        });
  }
  // Applied after the authored parameters so that overrides win. Without a scope, "minValue" is
  // offered to the composite and to every processor; "1DAxis:minValue" reaches only those with
  // that name. The same overrides go to all bindings of the action, so found is not checked.
  for (const auto& [name, value] : overrides) {
    const auto [scope, param] = SplitOverride(name);
    if (r->composite && (scope.empty() || InputControlPath::NamesEqual(scope, binding.composite))) {
      ParameterSetter setter(param, value);
      r->composite->Fields(setter);
    }
    for (InputProcessor& p : r->processors) {
      if (scope.empty() || InputControlPath::NamesEqual(scope, p.Name())) p.SetParameter(param, value);
    }
  }
  if (r->composite) {
    InputBindingCompositeContext context(r->parts);
    // Must come last, when the parts and the final parameter values are in place.
    r->composite->FinishSetup(context);
  }
  return r;
}

// [SECTION] The action

InputAction::InputAction(std::string name, InputActionType type) : m_type(type) { SetName(std::move(name)); }

InputAction::~InputAction() {
  // Enable gave InputSystem a pointer to this action, so it has to be told before the object goes
  // away. Unlike Disable, this fires no canceled event.
  if (Enabled()) InputSystem::OnActionDisabled(this);
}

void InputAction::AddBinding(InputBinding binding) {
  Resolve(binding, m_overrides);  // validates; throws before anything changes
  m_bindings.push_back(std::move(binding));
  m_resolvedValid = false;
}

void InputAction::AddBinding(std::string path, std::string processors) {
  InputBinding binding;
  binding.path = std::move(path);
  binding.processors = std::move(processors);
  AddBinding(std::move(binding));
}

// The cache holds raw control pointers, so it is rebuilt whenever the device generation differs
// from the one it was built for.
void InputAction::ResolveIfNeeded() const {
  if (m_resolvedValid && m_resolvedGeneration == InputSystem::DeviceGeneration()) return;
  m_resolved.clear();
  for (const InputBinding& b : m_bindings) m_resolved.push_back(Resolve(b, m_overrides));
  // Set only after every binding has resolved; if Resolve throws, the cache still counts as stale
  // and the next call starts over.
  m_resolvedGeneration = InputSystem::DeviceGeneration();
  m_resolvedValid = true;
}

void InputAction::ApplyParameterOverride(std::string_view name, float value) {
  const auto [scope, param] = SplitOverride(name);
  if (param.empty()) throw ArgumentException("A parameter override needs a parameter name");
  // Compares the full name with its scope, so "minValue" and "1DAxis:minValue" are separate
  // entries. A replaced value keeps its place in the list, and where two entries hit the same
  // parameter the later one wins.
  auto it = std::find_if(m_overrides.begin(), m_overrides.end(),
                         [&](const auto& o) { return InputControlPath::NamesEqual(o.first, name); });
  if (it != m_overrides.end()) {
    it->second = value;
  } else {
    m_overrides.emplace_back(std::string(name), value);
  }
  m_resolvedValid = false;
}

bool InputAction::BindsDevice(int deviceId) const {
  ResolveIfNeeded();
  for (const auto& r : m_resolved) {
    if (std::find(r->devices.begin(), r->devices.end(), deviceId) != r->devices.end()) return true;
  }
  return false;
}

// Returns the candidate with the largest magnitude. The comparison is strict, so on a tie the
// earlier binding or control stays, and when nothing is actuated the result is a default Value.
InputAction::Value InputAction::Compute() const {
  ResolveIfNeeded();
  Value best;
  for (const auto& r : m_resolved) {
    Value candidate;
    if (r->composite) {
      InputBindingCompositeContext context(r->parts);
      candidate.value = r->composite->ReadValueAsVector2(context);
      candidate.dimensions = r->composite->ValueDimensions();
      candidate.magnitude = r->composite->EvaluateMagnitude(context);
      for (const auto& part : r->parts) {
        for (InputControl* c : part) {
          // The strongest part stands for the whole composite as the control reported to handlers.
          if (!candidate.control || c->Magnitude() > candidate.control->Magnitude()) candidate.control = c;
        }
      }
      if (!r->processors.empty()) {
        for (const InputProcessor& p : r->processors) candidate.value = p.Process(candidate.value, candidate.dimensions);
        // Processors may have changed the value, so its magnitude is measured again; without
        // processors the composite's own magnitude is kept.
        candidate.magnitude = candidate.dimensions == 1 ? std::fabs(candidate.value.x) : candidate.value.Magnitude();
      }
      if (candidate.magnitude > best.magnitude) best = candidate;
      continue;
    }
    // Controls of one path compete one by one: with two sticks at 0.3 and 0.9, the second supplies
    // the value. Nothing is summed.
    for (InputControl* c : r->controls) {
      candidate.control = c;
      candidate.dimensions = c->IsFloatValued() ? 1 : 2;
      candidate.value = c->IsFloatValued() ? Vector2(c->ReadValue(), 0.0f) : c->ReadVector2();
      for (const InputProcessor& p : r->processors) candidate.value = p.Process(candidate.value, candidate.dimensions);
      candidate.magnitude = candidate.dimensions == 1 ? std::fabs(candidate.value.x) : candidate.value.Magnitude();
      if (candidate.magnitude > best.magnitude) best = candidate;
    }
  }
  return best;
}

Vector2 InputAction::ReadVector(int dimensions) const {
  if (!Enabled()) return Vector2::Zero();
  const Value v = Compute();
  // Only a value that has dimensions is checked, so an idle action can be read as either type and
  // gives zero.
  if (v.dimensions != 0 && v.dimensions != dimensions) {
    throw InvalidOperationException(fmt::format("Cannot read action '{}' as {}: its value is {}", Name(),
                                                dimensions == 1 ? "float" : "Vector2",
                                                v.dimensions == 1 ? "float" : "Vector2"));
  }
  return v.value;
}

template <>
float InputAction::ReadValue<float>() const {
  return ReadVector(1).x;
}
template <>
Vector2 InputAction::ReadValue<Vector2>() const {
  return ReadVector(2);
}
template <>
bool InputAction::ReadValue<bool>() const {
  return Magnitude() >= InputSettings::DefaultButtonPressPoint();
}

// Computed afresh on each call, so it can already differ from what the last Evaluate saw.
float InputAction::Magnitude() const { return Enabled() ? Compute().magnitude : 0.0f; }

bool InputAction::WasPressedThisFrame() const {
  // Evaluate stamps the update number at the press, and the stamp matches only during that update.
  // Zero means no press so far, which keeps it from matching a count of 0.
  return m_pressedUpdate != 0 && m_pressedUpdate == InputSystem::UpdateCount();
}
bool InputAction::WasReleasedThisFrame() const {
  return m_releasedUpdate != 0 && m_releasedUpdate == InputSystem::UpdateCount();
}
bool InputAction::WasPerformedThisFrame() const {
  return m_performedUpdate != 0 && m_performedUpdate == InputSystem::UpdateCount();
}

// [SECTION] Enable, disable and the phases

void InputAction::Enable() {
  if (Enabled()) return;
  m_phase = InputActionPhase::Waiting;
  m_pressed = false;
  m_activeControl = nullptr;
  // Value actions pick up controls already actuated at the next update; buttons wait for a press.
  m_needsInitialCheck = m_type == InputActionType::Value;
  // Called last, once the phase and flags are ready.
  InputSystem::OnActionEnabled(this);
}

void InputAction::Disable() {
  if (!Enabled()) return;
  InputSystem::OnActionDisabled(this);
  const bool inProgress = m_phase == InputActionPhase::Started || m_phase == InputActionPhase::Performed;
  m_needsInitialCheck = false;
  if (inProgress) {
    // A canceled handler may release the last reference to this action; without this one the
    // writes below would touch a destroyed object.
    Ref<InputAction> keepAlive(this);
    Fire(m_canceled, InputActionPhase::Canceled, m_activeControl, 0.0);
  }
  // Set after Fire, which leaves the phase at Canceled.
  m_phase = InputActionPhase::Disabled;
  m_pressed = false;
  m_activeControl = nullptr;
}

void InputAction::Fire(InputActionEvent& event, InputActionPhase phase, InputControl* control, double time) {
  // Set before the handlers run, so they see the new phase. If a handler disables the action, the
  // phase has changed again by the time Fire returns, which is why Evaluate tests it after firing.
  m_phase = phase;
  if (phase == InputActionPhase::Performed) m_performedUpdate = InputSystem::UpdateCount();
  InputActionCallbackContext context{this, phase, control, time};
  event.Invoke(context);
}

void InputAction::Evaluate(double time) {
  if (!Enabled()) return;
  m_needsInitialCheck = false;
  const Value v = Compute();
  // Not cleared at zero magnitude, so the canceled event can still name the control used last.
  if (v.magnitude > 0.0f) m_activeControl = v.control;
  const float pressPoint = InputSettings::DefaultButtonPressPoint();
  // Release lies below press so that a value wavering around the press point does not toggle. With
  // a press point of 0.5 and a threshold of 0.75, release is at 0.375: a press at 0.5 holds at 0.4
  // and ends at 0.3.
  const float releasePoint = pressPoint * InputSettings::ButtonReleaseThreshold();
  bool justPressed = false;
  bool justReleased = false;
  if (!m_pressed && v.magnitude >= pressPoint) {
    m_pressed = justPressed = true;
    m_pressedUpdate = InputSystem::UpdateCount();
  } else if (m_pressed && v.magnitude <= releasePoint) {
    m_pressed = false;
    justReleased = true;
    m_releasedUpdate = InputSystem::UpdateCount();
  }
  const bool inProgress = m_phase == InputActionPhase::Started || m_phase == InputActionPhase::Performed;
  if (m_type == InputActionType::Button) {
    // Buttons start and perform together in the evaluation that crosses the press point. Holding
    // the button fires nothing more.
    if (!inProgress && justPressed) {
      Fire(m_started, InputActionPhase::Started, m_activeControl, time);
      if (m_phase == InputActionPhase::Started) Fire(m_performed, InputActionPhase::Performed, m_activeControl, time);
    } else if (inProgress && justReleased) {
      Fire(m_canceled, InputActionPhase::Canceled, m_activeControl, time);
      // Back to Waiting only if no handler changed the phase; overwriting Disabled here would undo
      // a Disable made in the callback.
      if (m_phase == InputActionPhase::Canceled) m_phase = InputActionPhase::Waiting;
    }
    return;
  }
  // Value actions ignore the press point for their phases: anything above zero starts them, and
  // only a return to zero cancels.
  if (v.magnitude > 0.0f) {
    if (!inProgress) {
      m_lastValue = v.value;
      Fire(m_started, InputActionPhase::Started, m_activeControl, time);
      if (m_phase == InputActionPhase::Started) Fire(m_performed, InputActionPhase::Performed, m_activeControl, time);
    } else if (!(v.value.x == m_lastValue.x && v.value.y == m_lastValue.y)) {
      m_lastValue = v.value;
      Fire(m_performed, InputActionPhase::Performed, m_activeControl, time);
    }
  } else if (inProgress) {
    m_lastValue = Vector2::Zero();
    Fire(m_canceled, InputActionPhase::Canceled, m_activeControl, time);
    if (m_phase == InputActionPhase::Canceled) m_phase = InputActionPhase::Waiting;
  }
}

}  // namespace engine
