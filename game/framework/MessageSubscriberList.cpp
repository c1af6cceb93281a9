#include "game/framework/MessageSubscriberList.h"

#include <algorithm>

namespace game {

void MessageListener::Dispose() const {
  if (MessageSubscriberList* list = m_container.Get()) list->Remove(m_entry);
}

MessageSubscriberList::MessageSubscriberList() { m_entries.reserve(1); }

MessageListener MessageSubscriberList::Add(const SubscriberEntry& entry) {
  m_entries.push_back(entry);
  ++m_liveCount;
  return MessageListener(engine::Ref<MessageSubscriberList>(this), entry);
}

bool MessageSubscriberList::Remove(const SubscriberEntry& entry) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    SubscriberEntry& e = m_entries[i];
    if (!e.m_invoker || !(e == entry)) continue;
    --m_liveCount;
    if (m_publishDepth > 0) {
      // A walk may still be on its way to later positions: leave a gap rather than shift them.
      e = SubscriberEntry{};
      m_hasGaps = true;
    } else {
      m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
  }
  return false;
}

void MessageSubscriberList::Clear() {
  if (m_publishDepth > 0) {
    for (SubscriberEntry& e : m_entries) e = SubscriberEntry{};
    m_hasGaps = !m_entries.empty();
  } else {
    m_entries.clear();
  }
  m_liveCount = 0;
}

void MessageSubscriberList::PublishErased(void* message) {
  // Keeps this list alive even if a handler destroys the host and a new list takes its slot.
  engine::Ref<MessageSubscriberList> keepAlive(this);
  struct DepthGuard {
    MessageSubscriberList& list;
    ~DepthGuard() {
      if (--list.m_publishDepth == 0 && list.m_hasGaps) list.Compact();
    }
  };
  ++m_publishDepth;
  DepthGuard guard{*this};
  for (size_t i = m_entries.size(); i-- > 0;) {
    // Copied: a handler's subscription may grow the vector under us.
    const SubscriberEntry entry = m_entries[i];
    if (entry.m_invoker) entry.Invoke(message);
  }
}

void MessageSubscriberList::Compact() {
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                 [](const SubscriberEntry& e) { return e.m_invoker == nullptr; }),
                  m_entries.end());
  m_hasGaps = false;
}

}  // namespace game
