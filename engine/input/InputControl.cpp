/*
 * Computes control values from a flat state array, either the device's current one or one passed
 * in, such as the state after an event. Float controls read their own slot, while 2-D controls
 * combine their children. Press and release queries use what InputDevice::ApplyState recorded and
 * do not look at the state.
 */
#include "engine/input/InputControl.h"

#include <cmath>

#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

namespace engine {

std::string InputControl::Path() const { return "/" + m_device->Name() + "/" + m_localPath; }

float InputControl::ReadValueFromState(std::span<const float> state) const {
  if (m_stateIndex < 0 || static_cast<size_t>(m_stateIndex) >= state.size()) return 0.0f;
  return state[static_cast<size_t>(m_stateIndex)];
}

// Relies on child order: x and y come first for XY; the other source needs up, down, left, right.
// Right and up held give (1, 1); opposite directions cancel to 0.
Vector2 InputControl::ReadVector2FromState(std::span<const float> state) const {
  if (m_type != InputControlType::Vector2) return {ReadValueFromState(state), 0.0f};
  if (m_vectorSource == Vector2Source::XY) {
    return {m_children[0]->ReadValueFromState(state), m_children[1]->ReadValueFromState(state)};
  }
  // Directions: up, down, left, right.
  return {m_children[3]->ReadValueFromState(state) - m_children[2]->ReadValueFromState(state),
          m_children[0]->ReadValueFromState(state) - m_children[1]->ReadValueFromState(state)};
}

float InputControl::ReadValue() const { return ReadValueFromState(m_device->State()); }
Vector2 InputControl::ReadVector2() const { return ReadVector2FromState(m_device->State()); }

float InputControl::Magnitude() const {
  return IsFloatValued() ? std::fabs(ReadValue()) : ReadVector2().Magnitude();
}

bool InputControl::IsPressed() const { return m_pressed; }
bool InputControl::WasPressedThisFrame() const {
  // 0 marks a control never pressed, so it cannot match an update count of 0.
  return m_pressUpdate != 0 && m_pressUpdate == InputSystem::UpdateCount();
}
bool InputControl::WasReleasedThisFrame() const {
  return m_releaseUpdate != 0 && m_releaseUpdate == InputSystem::UpdateCount();
}

}  // namespace engine
