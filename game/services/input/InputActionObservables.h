#pragma once
// InputActionObservables: an action's started and performed events as streams. Subscribing adds
// one handler to the action's event; disposing the subscription removes it. Nothing is read from
// the action until an event fires.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"

namespace game {

// A subscription to an action event. Dropping it leaves the handler in place; Dispose removes it.
class ActionEventSubscription {
 public:
  ActionEventSubscription() = default;
  // Removes the handler; later calls do nothing.
  void Dispose();
  bool IsDisposed() const noexcept { return m_id == 0; }

 private:
  friend class ActionEventStream;
  engine::Ref<engine::InputAction> m_action;
  engine::InputActionPhase m_phase = engine::InputActionPhase::Started;
  int m_id = 0;
};

// The stream of one event of one action.
class ActionEventStream {
 public:
  using Observer = std::function<void(const engine::InputActionCallbackContext&)>;
  // Adds onNext as a handler of the event; throws ArgumentNullException for an empty observer.
  ActionEventSubscription Subscribe(Observer onNext) const;

 private:
  friend class InputActionObservables;
  ActionEventStream(engine::InputAction& action, engine::InputActionPhase phase) : m_action(&action), m_phase(phase) {}
  engine::Ref<engine::InputAction> m_action;
  engine::InputActionPhase m_phase;
};

class InputActionObservables {
 public:
  // The callback contexts of the action's started event.
  static ActionEventStream ObserveStarted(engine::InputAction& action);
  // The callback contexts of the action's performed event.
  static ActionEventStream ObservePerformed(engine::InputAction& action);
};

}  // namespace game
