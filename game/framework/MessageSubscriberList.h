#pragma once
// MessageSubscriberList: the subscribers of one message type, a component on the channel host.
// Records keep subscription order (oldest first); a publish calls them newest first.
//
// Reentrancy during a publish: a subscriber added by a handler is not called by that publish; a
// subscriber disposed by a handler is not called afterwards, whichever its position; every other
// subscriber present when the publish began is called exactly once. Disposed records are left as
// gaps while any publish runs and are closed up when the outermost publish ends.

#include <typeinfo>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/MessageListener.h"

namespace game {

class MessageSubscriberList final : public engine::MonoBehaviour {
 public:
  MessageSubscriberList();
  ENGINE_TYPE_NAME(MessageSubscriberList)

  // Number of subscriptions.
  int Count() const noexcept { return m_liveCount; }
  // Appends a subscription and returns its listener {this list, entry}.
  MessageListener Add(const SubscriberEntry& entry);
  // Removes the earliest record equal to entry; false when there is none.
  bool Remove(const SubscriberEntry& entry);
  // Calls every subscriber with message, newest first (T must be this list's message type).
  template <class T>
  void Publish(T* message) {
    PublishErased(const_cast<void*>(static_cast<const void*>(message)));
  }
  // Calls every subscriber with no message, newest first.
  void Publish() { PublishErased(nullptr); }
  // Removes every subscription.
  void Clear();

 private:
  void PublishErased(void* message);
  void Compact();

  std::vector<SubscriberEntry> m_entries;  // oldest first; gaps (no invoker) only while publishing
  int m_liveCount = 0;
  int m_publishDepth = 0;
  bool m_hasGaps = false;
};

}  // namespace game
