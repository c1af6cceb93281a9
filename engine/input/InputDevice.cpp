/*
 * Builds a device's control tree over a flat float array and moves that array from one state to
 * the next. The Add methods give each float control a slot; StateAfter computes a candidate state
 * without touching the device, and ApplyState then takes a full state and records press and
 * release crossings. Direction buttons of sticks are recomputed from the axes.
 */
#include "engine/input/InputDevice.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputSettings.h"

namespace engine {

InputDevice::InputDevice(std::vector<std::string> layouts, std::string displayName)
    : m_layouts(std::move(layouts)), m_displayName(std::move(displayName)) {
  // The first layout also becomes the initial name, and Layout() reads front(), so the list must
  // not be empty.
  if (m_layouts.empty()) throw ArgumentException("An input device needs a layout");
  m_name = m_layouts.front();
}

InputDevice::~InputDevice() = default;

bool InputDevice::IsOfLayout(std::string_view layout) const {
  return std::any_of(m_layouts.begin(), m_layouts.end(),
                     [&](const std::string& l) { return InputControlPath::NamesEqual(l, layout); });
}

InputControl* InputDevice::TryGetControl(std::string_view localPath) const {
  for (InputControl* c : m_controlList) {
    if (InputControlPath::NamesEqual(c->LocalPath(), localPath)) return c;
  }
  return nullptr;
}

InputControl& InputDevice::GetControl(std::string_view localPath) const {
  InputControl* c = TryGetControl(localPath);
  if (!c) throw ArgumentException(fmt::format("Device '{}' has no control '{}'", m_name, localPath));
  return *c;
}

InputControl& InputDevice::AddControl(std::string name, InputControlType type, InputControl* parent,
                                      bool synthetic, bool noisy, float defaultValue) {
  auto control = std::make_unique<InputControl>();
  InputControl& c = *control;
  // The path must be built before the next line moves name away.
  c.m_localPath = parent ? parent->m_localPath + "/" + name : name;
  c.m_name = std::move(name);
  c.m_device = this;
  c.m_parent = parent;
  c.m_type = type;
  c.m_synthetic = synthetic;
  c.m_noisy = noisy;
  c.m_defaultValue = defaultValue;
  if (type != InputControlType::Vector2) {
    // The index is the size before the push, and m_floatControls grows in step with m_state, so
    // entry i of both belongs to the same control. A 2-D control gets no slot and keeps -1.
    c.m_stateIndex = static_cast<int>(m_state.size());
    m_state.push_back(defaultValue);
    m_floatControls.push_back(&c);
  }
  if (parent) parent->m_children.push_back(&c);
  m_controlList.push_back(&c);
  // The raw pointers stored above stay valid as this vector grows, since only the unique_ptrs
  // move, not the controls.
  m_controls.push_back(std::move(control));
  return c;
}

InputControl& InputDevice::AddVector2(std::string name, bool noisy) {
  InputControl& v = AddControl(std::move(name), InputControlType::Vector2, nullptr, false, noisy);
  AddControl("x", InputControlType::Axis, &v, false, noisy);
  AddControl("y", InputControlType::Axis, &v, false, noisy);
  return v;
}

InputControl& InputDevice::AddStick(std::string name) {
  InputControl& stick = AddVector2(std::move(name));
  // AddVector2 adds x and then y, so they are children 0 and 1. The direction buttons follow them,
  // which leaves the XY reading intact.
  const int x = stick.m_children[0]->m_stateIndex;
  const int y = stick.m_children[1]->m_stateIndex;
  const struct {
    const char* name;
    int source;
    float sign;
  } directions[] = {{"up", y, 1.0f}, {"down", y, -1.0f}, {"left", x, -1.0f}, {"right", x, 1.0f}};
  for (const auto& d : directions) {
    InputControl& b = AddControl(d.name, InputControlType::Button, &stick, true);
    m_derived.push_back({b.m_stateIndex, d.source, d.sign});
  }
  return stick;
}

InputControl& InputDevice::AddDpad(std::string name) {
  InputControl& dpad = AddControl(std::move(name), InputControlType::Vector2);
  // Makes ReadVector2FromState subtract opposite buttons; the names below must be added in the
  // order it indexes them.
  dpad.m_vectorSource = Vector2Source::Directions;
  for (const char* d : {"up", "down", "left", "right"}) AddControl(d, InputControlType::Button, &dpad);
  return dpad;
}

void InputDevice::DeriveSynthetic(std::vector<float>& state) const {
  for (const Derived& d : m_derived) {
    // Each button gets its half of the axis: x = -0.6 gives left 0.6 and right 0.
    state[static_cast<size_t>(d.target)] = std::max(0.0f, d.sign * state[static_cast<size_t>(d.source)]);
  }
}

void InputDevice::StateAfter(std::span<const InputStateChange> changes, std::vector<float>& out) const {
  // Starting from the current values lets a partial event keep the slots it does not list. If two
  // changes name one slot, the later wins.
  out.assign(m_state.begin(), m_state.end());
  for (const InputStateChange& change : changes) {
    if (change.stateIndex < 0 || static_cast<size_t>(change.stateIndex) >= out.size()) {
      throw ArgumentOutOfRangeException(
          fmt::format("State index {} is outside device '{}' ({} values)", change.stateIndex, m_name, out.size()));
    }
    out[static_cast<size_t>(change.stateIndex)] = change.value;
  }
  // Runs last so that it sees the new axis values and overwrites anything an event wrote to a
  // derived slot.
  DeriveSynthetic(out);
}

void InputDevice::ApplyState(const std::vector<float>& state, double time, uint64_t update) {
  const float pressPoint = InputSettings::DefaultButtonPressPoint();
  // Release sits at a fraction of the press point: with a press point of 0.5 and a threshold of
  // 0.8 it is 0.4, so a held button at 0.45 stays pressed and a released one stays released.
  const float releasePoint = pressPoint * InputSettings::ButtonReleaseThreshold();
  for (InputControl* c : m_floatControls) {
    // The absolute value lets an axis pushed to -1 count as pressed. The state needs a slot for
    // every float control, as the index is not checked here.
    const float v = std::abs(state[static_cast<size_t>(c->m_stateIndex)]);
    if (!c->m_pressed && v >= pressPoint) {
      c->m_pressed = true;
      c->m_pressUpdate = update;
      c->m_pressTime = time;
    } else if (c->m_pressed && v <= releasePoint) {
      c->m_pressed = false;
      c->m_releaseUpdate = update;
    }
  }
  m_state = state;
  m_lastUpdateTime = time;
}

}  // namespace engine
