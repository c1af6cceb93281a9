#pragma once
// HandlerList<Args...>: a multicast of handlers, each added under an owner (the tracker of a report
// channel, the subscriber of a tracker's event) and removed by that owner, since functions do not
// compare. An invocation calls the handlers of the list as it was when the invocation began, in the
// order they were added: a handler that removes itself or another one during it changes only later
// invocations. Main thread only.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  // Appends handler under owner (an empty handler is not added).
  void Add(const void* owner, Handler handler) {
    if (!handler) return;
    auto next = m_entries ? std::make_shared<std::vector<Entry>>(*m_entries) : std::make_shared<std::vector<Entry>>();
    next->push_back(Entry{owner, std::move(handler)});
    m_entries = std::move(next);
  }
  // Removes every handler of owner; an owner without one changes nothing.
  void Remove(const void* owner) {
    if (!Contains(owner)) return;
    auto next = std::make_shared<std::vector<Entry>>(*m_entries);
    std::erase_if(*next, [owner](const Entry& e) { return e.owner == owner; });
    m_entries = next->empty() ? nullptr : std::move(next);
  }
  // True when owner has a handler in the list.
  bool Contains(const void* owner) const noexcept {
    if (!m_entries) return false;
    for (const Entry& e : *m_entries) {
      if (e.owner == owner) return true;
    }
    return false;
  }
  bool IsEmpty() const noexcept { return !m_entries; }
  int Count() const noexcept { return m_entries ? static_cast<int>(m_entries->size()) : 0; }
  // Calls every handler of the list as it stands now (see the header comment).
  void Invoke(Args... args) const {
    const std::shared_ptr<const std::vector<Entry>> snapshot = m_entries;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.handler(args...);
  }

 private:
  struct Entry {
    const void* owner;
    Handler handler;
  };
  // Replaced, never changed, so an invocation's snapshot stays as it was.
  std::shared_ptr<const std::vector<Entry>> m_entries;
};

}  // namespace game
