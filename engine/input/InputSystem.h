#pragma once
// InputSystem: the devices, the event queue and the per-frame input update. Backends (SDL, the
// scripted one) add devices and queue events; once per frame, in the Events phase of the player
// loop, the update runs: mouse delta and scroll return to zero, queued events are handed to the
// raw event listeners (before the device takes the new state, so listeners can compare), applied,
// and every enabled action bound to the device is evaluated, firing its callbacks. The update is
// registered lazily on each engine (by its generation) the first time input is used.
// Binding composite types are registered here by name and kept across plays.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBindingComposite.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Gamepad;
class InputAction;

enum class InputDeviceChange : uint8_t { Added, Removed };

class InputSystem {
 public:
  using EventListener = std::function<void(const InputEvent& event, InputDevice& device)>;
  using DeviceChangeListener = std::function<void(InputDevice& device, InputDeviceChange change)>;
  using CompositeFactory = std::unique_ptr<InputBindingCompositeBase> (*)();

  // Order of the input update within LoopPhase::Events (platform event pumps run before it).
  static constexpr int UpdateOrder = 100;

  // Adds a device and gives it an id and a unique name; returns it (owned by the input system).
  static InputDevice& AddDevice(std::unique_ptr<InputDevice> device);
  template <class T, class... Args>
  static T& AddDevice(Args&&... args) {
    return static_cast<T&>(AddDevice(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Removes and deletes a device (hot-unplug): its queued events are dropped and actions bound to
  // it see its controls go away. An unknown device is ignored.
  static void RemoveDevice(InputDevice& device);
  // The added devices in add order.
  static const std::vector<InputDevice*>& Devices();
  // The device with that id, or null.
  static InputDevice* GetDeviceById(int deviceId);
  // The first added device of type T, or null.
  template <class T>
  static T* FirstDevice() {
    for (InputDevice* d : Devices()) {
      if (auto* t = dynamic_cast<T*>(d)) return t;
    }
    return nullptr;
  }
  // The gamepad that received the latest event, else the first one, or null.
  static Gamepad* CurrentGamepad();

  // Queues an event for the next input update. Throws ArgumentException for an unknown device.
  static void QueueEvent(InputEvent event);
  // Queues a delta-state event that sets the given controls of one device.
  static void QueueDeltaState(InputDevice& device, std::vector<InputStateChange> changes, double time = 0.0);
  // Runs the input update now (the player loop calls it once per frame).
  static void Update();
  // Input updates run since play started; "this frame" tests compare with it.
  static uint64_t UpdateCount();

  // Adds a listener for every raw event; returns its id.
  static int AddEventListener(EventListener listener);
  static void RemoveEventListener(int id);
  // Adds a listener for devices added and removed; returns its id.
  static int AddDeviceChangeListener(DeviceChangeListener listener);
  static void RemoveDeviceChangeListener(int id);

  // Registers a binding composite type under the name derived from its type name: the name
  // without a trailing "Composite" ("ModifierAxisComposite" -> "ModifierAxis"). Returns the name.
  template <class T>
  static std::string RegisterBindingComposite(std::string_view typeName) {
    return RegisterBindingComposite(typeName, []() -> std::unique_ptr<InputBindingCompositeBase> {
      return std::make_unique<T>();
    });
  }
  static std::string RegisterBindingComposite(std::string_view typeName, CompositeFactory factory);
  // A new composite of a registered name (case-insensitive), or null.
  static std::unique_ptr<InputBindingCompositeBase> CreateBindingComposite(std::string_view name);

  // Registers the input update with the running engine when it is not yet registered.
  static void EnsureUpdateRegistered();
  // Removes every device, listener, queued event and enabled action (play start).
  static void Reset();
  // Resets run so far; a backend that added devices before a reset adds them again.
  static uint64_t ResetCount();

 private:
  friend class InputAction;
  static void OnActionEnabled(InputAction* action);
  static void OnActionDisabled(InputAction* action);
  // Changes whenever a device is added or removed; actions re-resolve their bindings then.
  static uint64_t DeviceGeneration();
  static void EvaluateActionsOf(int deviceId, double time);
  static void EvaluateAllActions(double time);
};

}  // namespace engine
