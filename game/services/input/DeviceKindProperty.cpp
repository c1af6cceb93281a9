/*
 * Holds one device kind and calls its observers, in subscription order, when a different kind is
 * set.
 */
#include "game/services/input/DeviceKindProperty.h"

#include "engine/core/Exceptions.h"

namespace game {

void DeviceKindProperty::SetValue(InputDeviceKind kind) {
  if (kind == m_value) return;
  // Stored first, so observers that read Value get the new kind.
  m_value = kind;
  const std::vector<Entry> observers = m_observers;  // an observer may unsubscribe
  for (const Entry& e : observers) e.observer(kind);
}

int DeviceKindProperty::Subscribe(Observer observer, bool skipCurrent) const {
  if (!observer) throw engine::ArgumentNullException("Subscribe: the observer is empty");
  const int id = m_nextId++;
  m_observers.push_back({id, observer});
  // Runs before the caller has the id needed to unsubscribe.
  if (!skipCurrent) observer(m_value);
  return id;
}

void DeviceKindProperty::Unsubscribe(int id) const {
  std::erase_if(m_observers, [id](const Entry& e) { return e.id == id; });
}

}  // namespace game
