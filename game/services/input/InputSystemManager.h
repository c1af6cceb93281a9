#pragma once
// InputSystemManager: the scene component that connects the game to the input system. It sits on
// the game object of the player-input component and offers switching the action map by name
// (handing back the map's InputActionSet), ActionMapScope to bind a map and later restore the one
// before, the last used device kind from the raw input events, and a cursor lock that follows it:
// a mouse frees the cursor, any other kind locks it (and the mouse event the lock causes is not
// taken as a device change).
// One manager per scene, found through Instance().

#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputEvent.h"
#include "engine/input/PlayerInput.h"
#include "game/services/input/DeviceKindProperty.h"
#include "game/services/input/InputActionSet.h"
#include "game/services/input/InputDeviceKind.h"

namespace engine {
class InputDevice;
}

namespace game {

class ActionMapScope;

class InputSystemManager final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(InputSystemManager)

  // Which controls a raw event must change to count: default and unchanged values skipped,
  // synthetic and non-leaf controls included, noisy ones left out (23).
  static constexpr engine::InputControlEnumerationFlags ChangedControlFlags =
      engine::InputControlEnumerationFlags::IgnoreControlsInDefaultState |
      engine::InputControlEnumerationFlags::IgnoreControlsInCurrentState |
      engine::InputControlEnumerationFlags::IncludeSyntheticControls |
      engine::InputControlEnumerationFlags::IncludeNonLeafControls;
  static_assert(static_cast<uint32_t>(ChangedControlFlags) == 23);

  // The registered manager, else the first in the loaded scenes (inactive too); null with an
  // error logged when there is none.
  static InputSystemManager* Instance();

  // Switches the player input to the named map (a missing name logs an error and keeps the
  // current map) and returns the set over the player input's current map.
  InputActionSet SwitchActionMap(std::string_view mapName);
  // The kind of a device (see InputDeviceKind); consumes the pending mouse skip.
  InputDeviceKind GetDeviceKind(const engine::InputDevice* device);
  // The last used device kind.
  const DeviceKindProperty& DeviceKind() const noexcept { return m_deviceKind; }
  // The player-input component of this game object (looked up on first use and kept), or null.
  engine::PlayerInput* GetPlayerInput();
  // True while the next mouse event is not taken as a device change.
  bool IgnoreNextMouse() const noexcept { return m_ignoreNextMouse; }

  // A scope bound to the named map (see ActionMapScope); throws InvalidOperationException
  // when no manager is in the scene.
  static ActionMapScope BindActionMap(std::string_view mapName);
  // Restores the scope's previous map when a manager exists; otherwise only the error is logged.
  static void SwitchActionMapIfPresent(const ActionMapScope& scope);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnInputEvent(const engine::InputEvent& event, engine::InputDevice& device);
  void OnDeviceKindChanged(InputDeviceKind kind);

  engine::Ref<engine::PlayerInput> m_playerInput;
  bool m_ignoreNextMouse = false;
  DeviceKindProperty m_deviceKind;
  int m_eventListener = 0;
  int m_kindSubscription = 0;
  bool m_registered = false;
};

}  // namespace game
