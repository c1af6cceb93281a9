#include "game/services/input/InputActionObservables.h"

#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/rx/Sources.h"

namespace game {
namespace {

using Context = engine::InputActionCallbackContext;

engine::InputActionEvent& EventOf(engine::InputAction& action, engine::InputActionPhase phase) {
  return phase == engine::InputActionPhase::Started ? action.StartedEvent() : action.PerformedEvent();
}

InputActionObservables::ContextStream Observe(engine::InputAction& action, engine::InputActionPhase phase) {
  const engine::Ref<engine::InputAction> target(&action);
  // The action's event knows its handlers by id; the stream knows them by handler.
  auto ids = std::make_shared<std::map<const void*, int>>();
  return engine::rx::FromEvent<Context>(
      [target, phase, ids](engine::rx::EventHandler<Context> handler) {
        const void* key = handler.get();
        (*ids)[key] = EventOf(*target.Raw(), phase).Add([handler](const Context& context) { (*handler)(context); });
      },
      [target, phase, ids](engine::rx::EventHandler<Context> handler) {
        const auto it = ids->find(handler.get());
        if (it == ids->end()) return;
        // Raw: the handler goes even when the action's owner destroyed it.
        if (engine::InputAction* a = target.Raw()) EventOf(*a, phase).Remove(it->second);
        ids->erase(it);
      });
}

}  // namespace

InputActionObservables::ContextStream InputActionObservables::ObserveStarted(engine::InputAction& action) {
  return Observe(action, engine::InputActionPhase::Started);
}

InputActionObservables::ContextStream InputActionObservables::ObservePerformed(engine::InputAction& action) {
  return Observe(action, engine::InputActionPhase::Performed);
}

}  // namespace game
