/*
 * Owns the input devices and carries their state changes from a queue to the actions. QueueEvent
 * checks and stores an event; Update hands it to the listeners, applies the resulting state to the
 * device and evaluates the enabled actions that bind it. Adding or removing a device raises the
 * device generation and tells the device listeners. One static State holds all this and is emptied
 * by Reset, while composite factories sit in a separate list that Reset leaves alone. Callbacks
 * may change the lists, so loops that call out use copies or indexes.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <deque>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/AxisComposite.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/Mouse.h"
#include "engine/input/Vector2Composite.h"

namespace engine {

// Implemented by the legacy Input API: advances touch phases at the start of each update.
void AdvanceLegacyTouches();

namespace {

// The removed flag is set when a listener is taken off during dispatch; the entry itself is erased
// once no dispatch is running.
struct Listener {
  int id;
  InputSystem::EventListener fn;
  bool removed = false;
};
struct DeviceListener {
  int id;
  InputSystem::DeviceChangeListener fn;
};

// owned holds the lifetimes and devices points at the same objects in add order, so the two must
// change together. Device ids start at 1, which leaves 0 free to mean that there is no current
// gamepad.
struct State {
  std::vector<std::unique_ptr<InputDevice>> owned;
  std::vector<InputDevice*> devices;
  std::vector<InputEvent> queue;
  std::vector<InputEvent> processing;
  std::deque<Listener> listeners;  // stable while listeners add more during an event
  std::vector<DeviceListener> deviceListeners;
  std::vector<InputAction*> enabledActions;
  std::vector<Ref<InputAction>> scratchActions;
  int dispatching = 0;  // > 0 while listeners run: removal only marks them
  std::vector<float> scratchState;
  int nextDeviceId = 1;
  int nextListenerId = 1;
  uint64_t updateCount = 0;
  uint64_t deviceGeneration = 1;
  uint64_t engineGeneration = 0;
  int currentGamepadId = 0;
  uint64_t resetCount = 0;
};

State& S() {
  static State state;
  // Runs once, on first use: the comma expression registers Reset and yields true.
  static const bool registered = (RegisterStaticReset(&InputSystem::Reset), true);
  (void)registered;
  return state;
}

struct CompositeEntry {
  std::string name;
  InputSystem::CompositeFactory factory;
};

// Composite types outlive plays: the game registers them once, when its types are registered.
std::vector<CompositeEntry>& Composites() {
  // Several names share a factory: 1DAxis and Axis build an AxisComposite, the other three a
  // Vector2Composite.
  static std::vector<CompositeEntry> composites = [] {
    std::vector<CompositeEntry> builtIn;
    auto axis = []() -> std::unique_ptr<InputBindingCompositeBase> { return std::make_unique<AxisComposite>(); };
    auto vector = []() -> std::unique_ptr<InputBindingCompositeBase> { return std::make_unique<Vector2Composite>(); };
    builtIn.push_back({"1DAxis", axis});
    builtIn.push_back({"Axis", axis});
    builtIn.push_back({"2DVector", vector});
    builtIn.push_back({"Vector2", vector});
    builtIn.push_back({"Dpad", vector});
    return builtIn;
  }();
  return composites;
}

void NotifyDeviceChange(InputDevice& device, InputDeviceChange change) {
  // A copy, because a listener may add or remove device listeners while the loop runs. An
  // exception from one is logged and the rest are still told.
  const std::vector<DeviceListener> listeners = S().deviceListeners;
  for (const DeviceListener& l : listeners) {
    try {
      l.fn(device, change);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

}  // namespace

// [SECTION] Devices

void InputSystem::EvaluateActionsOf(int deviceId, double time) {
  State& s = S();
  // Gather first, evaluate after: a callback fired by Evaluate may enable or disable actions,
  // which edits enabledActions and would break an iteration over it.
  s.scratchActions.clear();
  for (InputAction* a : s.enabledActions) {
    if (a->BindsDevice(deviceId)) s.scratchActions.emplace_back(a);
  }
  for (size_t i = 0; i < s.scratchActions.size(); ++i) {
    Ref<InputAction> action = s.scratchActions[i];
    if (action) action->Evaluate(time);
  }
  s.scratchActions.clear();
}

void InputSystem::EvaluateAllActions(double time) {
  State& s = S();
  // A local list instead of scratchActions, so that RemoveDevice called from an action's callback
  // leaves the list EvaluateActionsOf is walking untouched.
  std::vector<Ref<InputAction>> actions(s.enabledActions.begin(), s.enabledActions.end());
  for (const Ref<InputAction>& a : actions) {
    if (a) a->Evaluate(time);
  }
}


InputDevice& InputSystem::AddDevice(std::unique_ptr<InputDevice> device) {
  if (!device) throw ArgumentNullException("AddDevice: device is null");
  State& s = S();
  InputDevice& d = *device;
  d.m_deviceId = s.nextDeviceId++;
  int same = 0;
  // Counts the devices of this layout already present, the new one not included: the first is
  // named by the layout alone, the second gets the suffix 1, the third 2.
  for (InputDevice* other : s.devices) same += other->Layout() == d.Layout();
  d.m_name = same == 0 ? d.Layout() : fmt::format("{}{}", d.Layout(), same);
  d.m_added = true;
  s.devices.push_back(&d);
  s.owned.push_back(std::move(device));
  ++s.deviceGeneration;
  EnsureUpdateRegistered();
  // Told last, when the device has its id and name and can be found through Devices.
  NotifyDeviceChange(d, InputDeviceChange::Added);
  return d;
}

void InputSystem::RemoveDevice(InputDevice& device) {
  State& s = S();
  auto it = std::find_if(s.owned.begin(), s.owned.end(), [&](const auto& p) { return p.get() == &device; });
  if (it == s.owned.end()) return;
  // Held in a local so that the device leaves the lists now but stays alive until the listeners
  // have been told; it is destroyed on return.
  std::unique_ptr<InputDevice> owned = std::move(*it);
  s.owned.erase(it);
  std::erase(s.devices, &device);
  // Purges only the waiting queue. Events already moved to processing are skipped in Update when
  // their device id no longer resolves.
  std::erase_if(s.queue, [&](const InputEvent& e) { return e.deviceId == device.DeviceId(); });
  if (s.currentGamepadId == device.DeviceId()) s.currentGamepadId = 0;
  device.m_added = false;
  // Raised before the evaluation below, since actions re-resolve their bindings when the
  // generation changes.
  ++s.deviceGeneration;
  // Actions that followed the device lose its controls now.
  EvaluateAllActions(Time::UnscaledTime());
  NotifyDeviceChange(device, InputDeviceChange::Removed);
}

const std::vector<InputDevice*>& InputSystem::Devices() { return S().devices; }

InputDevice* InputSystem::GetDeviceById(int deviceId) {
  for (InputDevice* d : S().devices) {
    if (d->DeviceId() == deviceId) return d;
  }
  return nullptr;
}

Gamepad* InputSystem::CurrentGamepad() {
  // With no current gamepad the id is 0, which no device has; the null lookup passes through
  // dynamic_cast and the first gamepad is returned.
  if (auto* current = dynamic_cast<Gamepad*>(GetDeviceById(S().currentGamepadId))) return current;
  return FirstDevice<Gamepad>();
}

uint64_t InputSystem::DeviceGeneration() { return S().deviceGeneration; }

// [SECTION] Events and the update

void InputSystem::QueueEvent(InputEvent event) {
  // Checked on queueing, so the exception reaches the caller and not a later Update. A delta event
  // may set a few values, but a State event for a device with 8 values needs 8 changes.
  InputDevice* device = GetDeviceById(event.deviceId);
  if (!device) throw ArgumentException(fmt::format("QueueEvent: no device with id {}", event.deviceId));
  for (const InputStateChange& c : event.changes) {
    if (c.stateIndex < 0 || static_cast<size_t>(c.stateIndex) >= device->State().size()) {
      throw ArgumentOutOfRangeException(
          fmt::format("QueueEvent: state index {} is outside device '{}'", c.stateIndex, device->Name()));
    }
  }
  if (event.type == InputEventType::State && event.changes.size() != device->State().size()) {
    throw ArgumentException(fmt::format("QueueEvent: a state event for '{}' must set all {} values", device->Name(),
                                        device->State().size()));
  }
  EnsureUpdateRegistered();
  S().queue.push_back(std::move(event));
}

void InputSystem::QueueDeltaState(InputDevice& device, std::vector<InputStateChange> changes, double time) {
  InputEvent event;
  event.type = InputEventType::DeltaState;
  event.deviceId = device.DeviceId();
  event.time = time;
  event.changes = std::move(changes);
  QueueEvent(std::move(event));
}

uint64_t InputSystem::UpdateCount() { return S().updateCount; }

// The order of the steps matters: mouse delta and scroll are zeroed before the queue is applied,
// or this frame's movement would be wiped out before the frame could read it.
void InputSystem::Update() {
  State& s = S();
  ++s.updateCount;
  const double frameTime = Time::UnscaledTime();
  AdvanceLegacyTouches();

  // Mouse delta and scroll are per frame. (Actions evaluated here may not add or remove devices.)
  for (size_t i = 0; i < s.devices.size(); ++i) {
    auto* mouse = dynamic_cast<Mouse*>(s.devices[i]);
    if (!mouse) continue;
    const Vector2 delta = mouse->Delta().ReadVector2();
    const Vector2 scroll = mouse->Scroll().ReadVector2();
    // A mouse that is already at zero is skipped, which spares the evaluation of its actions.
    if (delta.x == 0 && delta.y == 0 && scroll.x == 0 && scroll.y == 0) continue;
    const InputStateChange zero[] = {{mouse->Delta().Children()[0]->StateIndex(), 0.0f},
                                     {mouse->Delta().Children()[1]->StateIndex(), 0.0f},
                                     {mouse->Scroll().Children()[0]->StateIndex(), 0.0f},
                                     {mouse->Scroll().Children()[1]->StateIndex(), 0.0f}};
    mouse->StateAfter(zero, s.scratchState);
    mouse->ApplyState(s.scratchState, frameTime, s.updateCount);
    EvaluateActionsOf(mouse->DeviceId(), frameTime);
  }

  // Value actions enabled since the last update look at their controls once.
  if (std::any_of(s.enabledActions.begin(), s.enabledActions.end(), [](InputAction* a) { return a->m_needsInitialCheck; })) {
    std::vector<Ref<InputAction>> pending;
    for (InputAction* a : s.enabledActions) {
      if (a->m_needsInitialCheck) pending.emplace_back(a);
    }
    for (const Ref<InputAction>& a : pending) {
      // Tested again because a callback of an action evaluated earlier in this loop may have
      // changed the flag.
      if (a && a->m_needsInitialCheck) a->Evaluate(frameTime);
    }
  }

  // Events queued from here on by listeners or callbacks land in the emptied queue and wait for
  // the next update. Swapping also lets both buffers keep their capacity.
  std::swap(s.processing, s.queue);
  // Counts only events without a time: at frame time 10 the first gets 10.000001 and the second
  // 10.000002.
  int ordinal = 0;
  for (InputEvent& event : s.processing) {
    InputDevice* device = GetDeviceById(event.deviceId);
    if (!device) continue;  // removed since it was queued
    // Events without a time are ordered within the frame by their queue position.
    if (event.time == 0.0) event.time = frameTime + 1e-6 * ++ordinal;
    const bool hasState = event.type != InputEventType::Text;
    // Worked out before the listeners run but applied after them, so they can compare old and new.
    // It builds on the state left by the previous event, which is why each event is applied before
    // the next is expanded.
    if (hasState) device->StateAfter(event.changes, event.m_stateAfter);
    // A listener may add or remove listeners; this event goes to the ones present when it arrived.
    ++s.dispatching;
    // Listeners added during the loop go to the end, past this count, and removals only mark their
    // entry, so the indexes stay right.
    const size_t count = s.listeners.size();
    for (size_t i = 0; i < count; ++i) {
      if (s.listeners[i].removed) continue;
      try {
        s.listeners[i].fn(event, *device);
      } catch (const std::exception& e) {
        Log::Exception(e);
      }
    }
    if (--s.dispatching == 0) std::erase_if(s.listeners, [](const Listener& l) { return l.removed; });
    // Text events end here, as they carry no control state to apply.
    if (!hasState || !device->IsAdded()) continue;
    device->ApplyState(event.m_stateAfter, event.time, s.updateCount);
    // With events from two gamepads in one update, the one later in the queue becomes the current
    // one.
    if (dynamic_cast<Gamepad*>(device)) s.currentGamepadId = device->DeviceId();
    EvaluateActionsOf(device->DeviceId(), event.time);
  }
  s.processing.clear();
}

void InputSystem::EnsureUpdateRegistered() {
  Engine* engine = Engine::Current();
  // Without an engine nothing is recorded, so the next call tries again. Once registered, the
  // stored generation keeps Update from being added twice to the same engine.
  if (!engine) return;
  State& s = S();
  if (s.engineGeneration == engine->Generation()) return;
  s.engineGeneration = engine->Generation();
  engine->Loop().Add(LoopPhase::Events, UpdateOrder, [] { InputSystem::Update(); });
}

// [SECTION] Listeners

int InputSystem::AddEventListener(EventListener listener) {
  if (!listener) throw ArgumentNullException("AddEventListener: listener is empty");
  State& s = S();
  EnsureUpdateRegistered();
  // One counter numbers both event and device listeners, so the two kinds do not share ids.
  s.listeners.push_back({s.nextListenerId, std::move(listener), false});
  return s.nextListenerId++;
}

void InputSystem::RemoveEventListener(int id) {
  State& s = S();
  if (s.dispatching > 0) {
    for (Listener& l : s.listeners) {
      if (l.id == id) l.removed = true;
    }
    return;
  }
  std::erase_if(s.listeners, [id](const Listener& l) { return l.id == id; });
}

int InputSystem::AddDeviceChangeListener(DeviceChangeListener listener) {
  if (!listener) throw ArgumentNullException("AddDeviceChangeListener: listener is empty");
  State& s = S();
  s.deviceListeners.push_back({s.nextListenerId, std::move(listener)});
  return s.nextListenerId++;
}

void InputSystem::RemoveDeviceChangeListener(int id) {
  std::erase_if(S().deviceListeners, [id](const DeviceListener& l) { return l.id == id; });
}

// [SECTION] Actions

void InputSystem::OnActionEnabled(InputAction* action) {
  EnsureUpdateRegistered();
  S().enabledActions.push_back(action);
}

void InputSystem::OnActionDisabled(InputAction* action) { std::erase(S().enabledActions, action); }

// [SECTION] Composites

std::string InputSystem::RegisterBindingComposite(std::string_view typeName, CompositeFactory factory) {
  if (!factory) throw ArgumentNullException("RegisterBindingComposite: factory is null");
  std::string_view name = typeName;
  constexpr std::string_view Suffix = "Composite";
  // The length test keeps a type named just "Composite" from being cut down to nothing.
  if (name.size() > Suffix.size() && name.ends_with(Suffix)) name.remove_suffix(Suffix.size());
  if (name.empty()) throw ArgumentException("RegisterBindingComposite: empty type name");
  auto& composites = Composites();
  for (CompositeEntry& e : composites) {
    // Registering a name again replaces its factory and returns the spelling that was registered
    // first.
    if (InputControlPath::NamesEqual(e.name, name)) {
      e.factory = factory;
      return e.name;
    }
  }
  composites.push_back({std::string(name), factory});
  return std::string(name);
}

std::unique_ptr<InputBindingCompositeBase> InputSystem::CreateBindingComposite(std::string_view name) {
  // The game's composites register with its types; make sure that has happened.
  TypeRegistry::Find("");
  for (const CompositeEntry& e : Composites()) {
    if (InputControlPath::NamesEqual(e.name, name)) return e.factory();
  }
  return nullptr;
}

// [SECTION] Reset

void InputSystem::Reset() {
  State& s = S();
  // The list only points at the actions, so each is put into its disabled state before the list
  // forgets it.
  for (InputAction* a : s.enabledActions) {
    a->m_phase = InputActionPhase::Disabled;
    a->m_pressed = false;
    a->m_needsInitialCheck = false;
  }
  s.enabledActions.clear();
  // The flags are cleared while the objects still exist; owned.clear() below destroys them.
  for (InputDevice* d : s.devices) d->m_added = false;
  s.devices.clear();
  s.owned.clear();
  s.queue.clear();
  s.listeners.clear();
  s.deviceListeners.clear();
  s.updateCount = 0;
  // Counts on and does not return to 1, so a generation remembered from before the reset cannot
  // match. The device and listener id counters carry on as well.
  ++s.deviceGeneration;
  s.currentGamepadId = 0;
  ++s.resetCount;
}

uint64_t InputSystem::ResetCount() { return S().resetCount; }

}  // namespace engine
