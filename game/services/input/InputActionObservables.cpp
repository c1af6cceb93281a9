/*
 * Wraps an action's events as streams whose subscriptions can be undone. A stream carries the
 * action and phase; Subscribe copies both into the subscription with the handler's id, and Dispose
 * uses the three to remove that handler from the same event.
 */
#include "game/services/input/InputActionObservables.h"

#include "engine/core/Exceptions.h"

namespace game {
namespace {
// Phases other than Started fall to the performed event.
engine::InputActionEvent& EventOf(engine::InputAction& action, engine::InputActionPhase phase) {
  return phase == engine::InputActionPhase::Started ? action.StartedEvent() : action.PerformedEvent();
}
}  // namespace

void ActionEventSubscription::Dispose() {
  // Id 0 marks a subscription that was never made or is already disposed.
  if (m_id == 0) return;
  // Raw: the handler goes even when the action's owner destroyed it.
  if (engine::InputAction* action = m_action.Raw()) EventOf(*action, m_phase).Remove(m_id);
  m_id = 0;
  m_action = nullptr;
}

ActionEventSubscription ActionEventStream::Subscribe(Observer onNext) const {
  if (!onNext) throw engine::ArgumentNullException("Subscribe: the observer is empty");
  ActionEventSubscription subscription;
  subscription.m_action = m_action;
  subscription.m_phase = m_phase;
  subscription.m_id = EventOf(*m_action.Raw(), m_phase).Add(std::move(onNext));
  return subscription;
}

ActionEventStream InputActionObservables::ObserveStarted(engine::InputAction& action) {
  return ActionEventStream(action, engine::InputActionPhase::Started);
}

ActionEventStream InputActionObservables::ObservePerformed(engine::InputAction& action) {
  return ActionEventStream(action, engine::InputActionPhase::Performed);
}

}  // namespace game
