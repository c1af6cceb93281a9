#pragma once
// InputEvent: one raw event of a device as the input system processes it. State events carry the
// device's whole state, delta-state events a part of it; other events (text) carry no state.
// While listeners run, the event also holds the device's full state after it (StateAfter), so
// that listeners can ask which controls it changes before the device takes the new state.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

class InputControl;
class InputDevice;

enum class InputEventType : uint8_t { State, DeltaState, Text };

// One value written by an event: the control's index in its device's state and the new value.
struct InputStateChange {
  int stateIndex;
  float value;
};

// Which controls EnumerateChangedControls lists; combine with |.
enum class InputControlEnumerationFlags : uint32_t {
  None = 0,
  IgnoreControlsInDefaultState = 1,  // skip controls whose value in the event is their default
  IgnoreControlsInCurrentState = 2,  // skip controls whose value in the event equals the current one
  IncludeSyntheticControls = 4,
  IncludeNoisyControls = 8,
  IncludeNonLeafControls = 16,
};
constexpr InputControlEnumerationFlags operator|(InputControlEnumerationFlags a, InputControlEnumerationFlags b) {
  return static_cast<InputControlEnumerationFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(InputControlEnumerationFlags set, InputControlEnumerationFlags flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

struct InputEvent {
  InputEventType type = InputEventType::DeltaState;
  int deviceId = 0;
  double time = 0.0;  // seconds; set by the input system when the backend leaves it 0
  std::vector<InputStateChange> changes;
  uint32_t text = 0;  // code point of a text event

  bool IsStateEvent() const noexcept { return type == InputEventType::State; }
  bool IsDeltaStateEvent() const noexcept { return type == InputEventType::DeltaState; }

  // The device's full state after this event (filled by the input system before listeners run).
  std::span<const float> StateAfter() const noexcept { return m_stateAfter; }
  // The value control has in this event (its current value for an event without state).
  float ReadValue(const InputControl& control) const;
  Vector2 ReadVector2(const InputControl& control) const;
  // The controls of device this event changes, in the device's control order, filtered by flags.
  std::vector<InputControl*> EnumerateChangedControls(const InputDevice& device,
                                                      InputControlEnumerationFlags flags) const;

 private:
  friend class InputSystem;
  std::vector<float> m_stateAfter;
};

}  // namespace engine
