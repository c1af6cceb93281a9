#pragma once
// DeviceKindProperty: the last used device kind as a reactive value. A plain set notifies the
// observers only when the kind changes; subscribing delivers the current kind first unless skipped.

#include <functional>
#include <vector>

#include "game/services/input/InputDeviceKind.h"

namespace game {

class DeviceKindProperty {
 public:
  using Observer = std::function<void(InputDeviceKind)>;

  InputDeviceKind Value() const noexcept { return m_value; }
  // Stores the kind and notifies the observers when it differs from the current one.
  void SetValue(InputDeviceKind kind);
  // Adds an observer; returns its id for Unsubscribe.
  int Subscribe(Observer observer, bool skipCurrent = false) const;
  void Unsubscribe(int id) const;

 private:
  struct Entry {
    int id;
    Observer observer;
  };
  InputDeviceKind m_value = InputDeviceKind::None;
  mutable std::vector<Entry> m_observers;
  mutable int m_nextId = 1;
};

}  // namespace game
