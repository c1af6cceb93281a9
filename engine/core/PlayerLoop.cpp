#include "engine/core/PlayerLoop.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"

namespace engine {

int PlayerLoop::Add(LoopPhase phase, int order, Callback callback) {
  auto& list = m_phases[static_cast<int>(phase)];
  const int id = m_nextId++;
  auto it = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const std::unique_ptr<Entry>& e) { return o < e->order; });
  const size_t at = static_cast<size_t>(it - list.begin());
  list.insert(it, std::make_unique<Entry>(Entry{id, order, std::move(callback)}));
  // Added in front of the running entry: keep the cursor on it, so nothing runs twice.
  size_t& cursor = m_cursor[static_cast<int>(phase)];
  if (m_phaseRunning[static_cast<int>(phase)] && at <= cursor) ++cursor;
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
  // Entries are stable in memory; an entry added during the run is called if it lands after the cursor.
  const int p = static_cast<int>(phase);
  const bool outer = !m_phaseRunning[p];
  const size_t savedCursor = m_cursor[p];
  m_phaseRunning[p] = true;
  for (m_cursor[p] = 0; m_cursor[p] < list.size(); ++m_cursor[p]) {
    Entry* e = list[m_cursor[p]].get();
    if (!e->removed) Lifecycle::Guarded(e->callback);
  }
  m_cursor[p] = savedCursor;
  if (outer) m_phaseRunning[p] = false;
  if (--m_running == 0) {
    for (auto& l : m_phases) {
      l.erase(std::remove_if(l.begin(), l.end(), [](const std::unique_ptr<Entry>& e) { return e->removed; }),
              l.end());
    }
  }
}

}  // namespace engine
