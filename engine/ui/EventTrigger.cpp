#include "engine/ui/EventTrigger.h"

#include "engine/core/Reflector.h"

namespace engine::ui {

void EventTrigger::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_Delegates", m_delegates);
}

Event<BaseEventData&>& EventTrigger::On(EventTriggerType type) {
  for (Entry& e : m_delegates) {
    if (e.eventID == type) return e.callback;
  }
  m_delegates.emplace_back();
  m_delegates.back().eventID = type;
  return m_delegates.back().callback;
}

void EventTrigger::Fire(EventTriggerType type, BaseEventData& data) {
  // By index: a callback may add entries.
  for (size_t i = 0; i < m_delegates.size(); ++i) {
    if (m_delegates[i].eventID != type) continue;
    Event<BaseEventData&> callback = m_delegates[i].callback;  // the entries may move while it runs
    callback.Invoke(data);
  }
}

}  // namespace engine::ui
