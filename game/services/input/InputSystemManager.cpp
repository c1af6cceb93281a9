/*
 * Tracks which kind of device the player used last, sets the cursor lock to match, and switches
 * action maps on the PlayerInput. Input events pass through OnInputEvent's filters to
 * GetDeviceKind; the resulting kind goes into m_deviceKind, which calls OnDeviceKindChanged only
 * on a change. One registered manager serves callers through Instance, and OnDestroy removes the
 * listeners that Awake added.
 */
#include "game/services/input/InputSystemManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/input/Cursor.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/steam/SteamStatus.h"

namespace game {
namespace {
engine::Ref<InputSystemManager>& Registered() {
  static engine::Ref<InputSystemManager> instance;
  // The comma expression registers the reset once, on the first call.
  static const bool registered = (engine::RegisterStaticReset([] { Registered() = nullptr; }), true);
  (void)registered;
  return instance;
}
}  // namespace

// [SECTION] Instance

InputSystemManager* InputSystemManager::Instance() {
  // Lets callers get the manager before its Awake has run; the result can still be null.
  if (!Registered()) Registered() = engine::FindObjectOfType<InputSystemManager>(true);
  if (!Registered()) engine::Log::Error("No instance of InputSystemManager in the loaded scenes.");
  return Registered().Get();
}

// Instance may have registered this object already, so only a different one counts as a second
// manager.
void InputSystemManager::Awake() {
  // A second manager removes itself.
  if (Registered() && Registered().Get() != this) {
    engine::Object::Destroy(this);
    return;
  }
  Registered() = this;
  m_registered = true;
  m_eventListener = engine::InputSystem::AddEventListener(
      [this](const engine::InputEvent& event, engine::InputDevice& device) { OnInputEvent(event, device); });
  // True skips the current kind, so the handler runs only for later changes.
  m_kindSubscription = m_deviceKind.Subscribe([this](InputDeviceKind kind) { OnDeviceKindChanged(kind); }, true);
}

void InputSystemManager::OnDestroy() {
  // A duplicate never set the flag, so it leaves the first manager's registration alone.
  if (!m_registered) return;
  engine::InputSystem::RemoveEventListener(m_eventListener);
  m_deviceKind.Unsubscribe(m_kindSubscription);
  if (Registered().Raw() == this) Registered() = nullptr;
  m_registered = false;
}

// [SECTION] Action maps

engine::PlayerInput* InputSystemManager::GetPlayerInput() {
  if (!m_playerInput) m_playerInput = GetComponent<engine::PlayerInput>();
  return m_playerInput.Get();
}

InputActionSet InputSystemManager::SwitchActionMap(std::string_view mapName) {
  engine::PlayerInput* playerInput = GetPlayerInput();
  if (!playerInput) {
    engine::Log::Error("InputSystemManager: no PlayerInput on its game object");
    return InputActionSet();
  }
  playerInput->SwitchCurrentActionMap(mapName);
  // Read after the switch, so the set comes from the map that is now current.
  return InputActionSet(playerInput->CurrentActionMap());
}

ActionMapScope InputSystemManager::BindActionMap(std::string_view mapName) { return ActionMapScope(mapName); }

void InputSystemManager::SwitchActionMapIfPresent(const ActionMapScope& scope) { scope.SwitchActionMapIfPresent(); }

// [SECTION] Device kind

InputDeviceKind InputSystemManager::GetDeviceKind(const engine::InputDevice* device) {
  // Comes before the null check, so on a Steam Deck even a null device gives SteamDeck.
  if (SteamStatus::IsSteamDeck()) return InputDeviceKind::SteamDeck;
  if (!device) return InputDeviceKind::None;
  // Uses up the flag set when the cursor was locked: after a change to Keyboard, the first mouse
  // event still yields Keyboard, so nothing changes, and the second yields Mouse and unlocks the
  // cursor.
  if (m_ignoreNextMouse && dynamic_cast<const engine::Mouse*>(device)) {
    m_ignoreNextMouse = false;
    return m_deviceKind.Value();
  }
  if (dynamic_cast<const engine::Mouse*>(device)) return InputDeviceKind::Mouse;
  if (dynamic_cast<const engine::Keyboard*>(device)) return InputDeviceKind::Keyboard;
  if (const auto* pad = dynamic_cast<const engine::Gamepad*>(device)) {
    switch (pad->Family()) {
      case engine::GamepadFamily::XInput: return InputDeviceKind::XInput;
      case engine::GamepadFamily::DualShock3:
      case engine::GamepadFamily::DualShock4:
      case engine::GamepadFamily::DualSense: return InputDeviceKind::PlayStation;
      case engine::GamepadFamily::SwitchPro: return InputDeviceKind::SwitchPro;
      default: return InputDeviceKind::None;
    }
  }
  return InputDeviceKind::None;
}

void InputSystemManager::OnInputEvent(const engine::InputEvent& event, engine::InputDevice& device) {
  if (!event.IsStateEvent() && !event.IsDeltaStateEvent()) return;
  if (event.EnumerateChangedControls(device, ChangedControlFlags).empty()) return;
  if (dynamic_cast<engine::Gamepad*>(&device)) {
    // Small stick and trigger motion does not count as using the pad.
    bool actuated = false;
    for (const engine::InputControl* c : device.AllControls()) {
      // One control above 0.5 is enough: 0.4 is dropped, 0.6 counts.
      if (c->IsFloatValued() && event.ReadValue(*c) > 0.5f) {
        actuated = true;
        break;
      }
    }
    if (!actuated) return;
  }
  m_deviceKind.SetValue(GetDeviceKind(&device));
}

void InputSystemManager::OnDeviceKindChanged(InputDeviceKind kind) {
  // The cursor keeps its last state for unknown devices.
  if (kind == InputDeviceKind::None) return;
  if (kind == InputDeviceKind::Mouse) {
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    return;
  }
  engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
  m_ignoreNextMouse = true;
}

}  // namespace game
