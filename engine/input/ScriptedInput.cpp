/*
 * Turns scripted actions into queued input events. Press, Release, PressKey and ReleaseKey come
 * down to the single-control Set, while the other setters build their own list of state index and
 * value pairs and queue it as one event. Nothing here writes a device's state directly, so a
 * control keeps its old value until the input system processes the queue.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Exceptions.h"
#include "engine/input/InputSystem.h"

namespace engine {

Keyboard& ScriptedInput::AddKeyboard() { return InputSystem::AddDevice<Keyboard>(); }
Mouse& ScriptedInput::AddMouse() { return InputSystem::AddDevice<Mouse>(); }
Gamepad& ScriptedInput::AddGamepad(GamepadFamily family) {
  return InputSystem::AddDevice<Gamepad>(family, std::string(GamepadLayoutName(family)));
}
void ScriptedInput::Remove(InputDevice& device) { InputSystem::RemoveDevice(device); }

void ScriptedInput::Set(InputControl& control, float value) {
  if (!control.IsFloatValued()) throw ArgumentException("ScriptedInput::Set needs a float control; use Move");
  InputSystem::QueueDeltaState(control.Device(), {{control.StateIndex(), value}});
}

void ScriptedInput::Set(InputDevice& device, std::initializer_list<std::pair<InputControl*, float>> values) {
  std::vector<InputStateChange> changes;
  for (const auto& [control, value] : values) {
    // Checked before anything is queued, so one foreign or non-float control rejects the whole set
    // and no partial event goes out.
    if (&control->Device() != &device || !control->IsFloatValued()) {
      throw ArgumentException("ScriptedInput::Set: every control must be a float control of the device");
    }
    changes.push_back({control->StateIndex(), value});
  }
  InputSystem::QueueDeltaState(device, std::move(changes));
}

void ScriptedInput::Move(InputControl& stick, Vector2 value) {
  if (stick.IsFloatValued() || stick.Children().size() < 2) throw ArgumentException("ScriptedInput::Move needs an x/y control");
  // Children 0 and 1 are taken as x and y, and both go in one event so that the two axes change
  // together.
  InputSystem::QueueDeltaState(stick.Device(), {{stick.Children()[0]->StateIndex(), value.x},
                                                {stick.Children()[1]->StateIndex(), value.y}});
}

void ScriptedInput::PressKey(Key key) {
  Keyboard* k = Keyboard::Current();
  if (!k) throw InvalidOperationException("ScriptedInput::PressKey: no keyboard");
  Press(k->KeyControl(key));
}

void ScriptedInput::ReleaseKey(Key key) {
  Keyboard* k = Keyboard::Current();
  if (!k) throw InvalidOperationException("ScriptedInput::ReleaseKey: no keyboard");
  Release(k->KeyControl(key));
}

void ScriptedInput::MoveMouse(Mouse& mouse, Vector2 position) {
  // The delta is measured from the position the mouse reports now: a move from (10, 20) to (15,
  // 18) queues (5, -2).
  const Vector2 old = mouse.Position().ReadVector2();
  const auto& p = mouse.Position().Children();
  const auto& d = mouse.Delta().Children();
  InputSystem::QueueDeltaState(mouse, {{p[0]->StateIndex(), position.x},
                                       {p[1]->StateIndex(), position.y},
                                       {d[0]->StateIndex(), position.x - old.x},
                                       {d[1]->StateIndex(), position.y - old.y}});
}

void ScriptedInput::Scroll(Mouse& mouse, Vector2 notches) {
  const auto& s = mouse.Scroll().Children();
  InputSystem::QueueDeltaState(mouse, {{s[0]->StateIndex(), notches.x}, {s[1]->StateIndex(), notches.y}});
}

void ScriptedInput::QueueCurrentState(InputDevice& device) {
  InputEvent event;
  event.type = InputEventType::State;
  event.deviceId = device.DeviceId();
  const auto state = device.State();
  // Copies each float under its own index, so later changes to the device do not alter the queued
  // event.
  for (size_t i = 0; i < state.size(); ++i) event.changes.push_back({static_cast<int>(i), state[i]});
  InputSystem::QueueEvent(std::move(event));
}

}  // namespace engine
