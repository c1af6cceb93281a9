#include "engine/core/PlayerLoop.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"

namespace engine {

int PlayerLoop::Add(LoopPhase phase, int order, Callback callback) {
  auto& list = m_phases[static_cast<int>(phase)];
  const int id = m_nextId++;
  auto it = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const std::unique_ptr<Entry>& e) { return o < e->order; });
  list.insert(it, std::make_unique<Entry>(Entry{id, order, std::move(callback)}));
  return id;
}

void PlayerLoop::Remove(int id) {
  for (auto& list : m_phases) {
    for (auto& e : list) {
      if (e->id == id) e->removed = true;  // erased once no phase is running
    }
  }
}

void PlayerLoop::Run(LoopPhase phase) {
  auto& list = m_phases[static_cast<int>(phase)];
  ++m_running;
  // Entries are stable in memory; an entry added during the run is called if it lands after i.
  for (size_t i = 0; i < list.size(); ++i) {
    Entry* e = list[i].get();
    if (!e->removed) Lifecycle::Guarded(e->callback);
  }
  if (--m_running == 0) {
    for (auto& l : m_phases) {
      l.erase(std::remove_if(l.begin(), l.end(), [](const std::unique_ptr<Entry>& e) { return e->removed; }),
              l.end());
    }
  }
}

}  // namespace engine
