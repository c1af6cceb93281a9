#pragma once
// MessageListener: the handle of one message channel subscription, a small value record. Dispose
// removes the subscription; owners call it when their game object is destroyed. Two listeners
// are equal when list, state, handler and invoker are all the same.

#include "engine/core/Ref.h"
#include "game/framework/SubscriberEntry.h"

namespace game {

class MessageSubscriberList;

class MessageListener {
 public:
  // A listener that does nothing.
  MessageListener() = default;
  MessageListener(engine::Ref<MessageSubscriberList> container, const SubscriberEntry& entry) noexcept
      : m_container(std::move(container)), m_entry(entry) {}

  // Removes the earliest equal record from its list; nothing when the list is gone or holds none.
  void Dispose() const;
  // Calls the subscription's handler with no message.
  void Invoke() const { m_entry.Invoke(nullptr); }
  // Calls the subscription's handler with message (T must be the channel's message type).
  template <class T>
  void Invoke(T* message) const {
    m_entry.Invoke(const_cast<void*>(static_cast<const void*>(message)));
  }

  // The list holding the subscription (null for a listener made while not playing).
  MessageSubscriberList* Container() const noexcept { return m_container.Get(); }
  const SubscriberEntry& Entry() const noexcept { return m_entry; }

  friend bool operator==(const MessageListener& a, const MessageListener& b) noexcept {
    return a.m_container.Raw() == b.m_container.Raw() && a.m_entry == b.m_entry;
  }

 private:
  engine::Ref<MessageSubscriberList> m_container;
  SubscriberEntry m_entry;
};

}  // namespace game
