/*
 * Answers what a control's value is under an event and which controls the event touches, using the
 * full state stored in the event. When that state is empty, the reads fall back to the device's
 * current values and the enumeration returns nothing.
 */
#include "engine/input/InputEvent.h"

#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"

namespace engine {

float InputEvent::ReadValue(const InputControl& control) const {
  return m_stateAfter.empty() ? control.ReadValue() : control.ReadValueFromState(m_stateAfter);
}

Vector2 InputEvent::ReadVector2(const InputControl& control) const {
  return m_stateAfter.empty() ? control.ReadVector2() : control.ReadVector2FromState(m_stateAfter);
}

// Without the two Ignore flags, controls the event leaves unchanged are listed too. Skipping by
// current state works only while the device still holds its old state; afterwards both sides are
// equal.
std::vector<InputControl*> InputEvent::EnumerateChangedControls(const InputDevice& device,
                                                                InputControlEnumerationFlags flags) const {
  using F = InputControlEnumerationFlags;
  std::vector<InputControl*> out;
  if (m_stateAfter.empty()) return out;
  for (InputControl* c : device.AllControls()) {
    if (!c->IsLeaf() && !HasFlag(flags, F::IncludeNonLeafControls)) continue;
    if (c->IsSynthetic() && !HasFlag(flags, F::IncludeSyntheticControls)) continue;
    if (c->IsNoisy() && !HasFlag(flags, F::IncludeNoisyControls)) continue;
    if (c->IsFloatValued()) {
      const float v = c->ReadValueFromState(m_stateAfter);
      // Exact comparison, so the smallest drift from the default keeps the control in the list.
      if (HasFlag(flags, F::IgnoreControlsInDefaultState) && v == c->DefaultValue()) continue;
      if (HasFlag(flags, F::IgnoreControlsInCurrentState) && v == c->ReadValue()) continue;
    } else {
      const Vector2 v = c->ReadVector2FromState(m_stateAfter);
      // For a 2-D control the default state is the zero vector; DefaultValue is not consulted.
      if (HasFlag(flags, F::IgnoreControlsInDefaultState) && v.x == 0.0f && v.y == 0.0f) continue;
      const Vector2 now = c->ReadVector2();
      if (HasFlag(flags, F::IgnoreControlsInCurrentState) && v.x == now.x && v.y == now.y) continue;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace engine
