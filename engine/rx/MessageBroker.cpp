/*
 * Builds the shared broker on first use and registers, once, a static reset that empties it.
 */
#include "engine/rx/MessageBroker.h"

#include "engine/core/StaticState.h"

namespace engine::rx {

MessageBroker& MessageBroker::Default() {
  static MessageBroker broker;
  static const bool registered = [] {
    RegisterStaticReset([] { Default().Clear(); });
    return true;
  }();
  (void)registered;
  return broker;
}

}  // namespace engine::rx
