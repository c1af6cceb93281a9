#pragma once
// InputActionObservables: an action's started and performed events as streams. Subscribing adds
// one handler to the action's event; disposing the subscription removes it. Nothing is read from
// the action until an event fires.

#include "engine/input/InputAction.h"
#include "engine/rx/Observable.h"

namespace game {

class InputActionObservables {
 public:
  using ContextStream = engine::rx::Observable<engine::InputActionCallbackContext>;
  // The callback contexts of the action's started event.
  static ContextStream ObserveStarted(engine::InputAction& action);
  // The callback contexts of the action's performed event.
  static ContextStream ObservePerformed(engine::InputAction& action);
};

}  // namespace game
