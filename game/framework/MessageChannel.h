#pragma once
// MessageChannel<T>: the typed publish/subscribe bus, one channel per message type T. Subscribers
// give a plain function handler and a state pointer that is handed back on every call (no closures);
// a message published as T reaches the subscribers of exactly T, newest subscriber first. Messages
// pass as pointers; a signal carries none. The subscriber lists live on the hidden channel host, so
// outside play every operation is inert: Subscribe returns a listener that does nothing, publishing
// does nothing and SubscriberCount is -1.

#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "game/framework/MessageChannelHost.h"
#include "game/framework/MessageListener.h"
#include "game/framework/MessageSubscriberList.h"
#include "game/framework/SubscriberEntry.h"
#include "game/framework/TypeNames.h"

namespace game {

template <class T>
class MessageChannel {
 public:
  // A subscriber: called with the message (null for a signal) and the state given to Subscribe.
  template <class TState>
  using Handler = void (*)(T* message, TState* state);

  MessageChannel() = delete;

  // Subscribes handler with state; the state must outlive the subscription (dispose it first).
  template <class TState>
  static MessageListener Subscribe(std::type_identity_t<TState>* state, Handler<TState> handler) {
    const SubscriberEntry entry(reinterpret_cast<detail::ErasedFunction>(handler),
                                const_cast<void*>(static_cast<const void*>(state)),
                                &detail::InvokeMessageHandler<T, TState>);
    MessageSubscriberList* list = List();
    if (!list) return MessageListener({}, entry);
    return list->Add(entry);
  }

  // Calls every subscriber with message, newest first. A handler's error ends the publish and
  // reaches the caller.
  static void Publish(T* message) {
    if (MessageSubscriberList* list = List()) list->Publish(message);
  }
  // Publishes with no message.
  static void PublishSignal() {
    if (MessageSubscriberList* list = List()) list->Publish();
  }
  // Publishes an object known under another type; InvalidCastException when it is not a T.
  template <class U>
  static void PublishObject(U* object) {
    Publish(CheckedCast(object));
  }
  // Number of subscribers; -1 when not playing.
  static int SubscriberCount() {
    MessageSubscriberList* list = List();
    return list ? list->Count() : -1;
  }
  // True when there is no channel host (the application is not playing); asking makes the host.
  static bool IsUnavailable() { return MessageChannelHost::Get() == nullptr; }

 private:
  template <class U>
  static T* CheckedCast(U* object) {
    if (!object) return nullptr;
    if constexpr (std::is_convertible_v<U*, T*>) {
      return object;
    } else {
      static_assert(std::is_polymorphic_v<U>, "PublishObject needs a type that converts to T or is polymorphic");
      if (T* t = dynamic_cast<T*>(object)) return t;
      throw engine::InvalidCastException("Cannot publish " + DemangleTypeName(typeid(*object).name()) + " as " +
                                         FullTypeName<T>() + ".");
    }
  }

  // T's subscriber list, made on the host when missing or destroyed; null when not playing.
  static MessageSubscriberList* List() {
    if (MessageSubscriberList* list = s_list.Get()) return list;
    engine::GameObject* host = MessageChannelHost::Get();
    if (!host) return nullptr;
    engine::RegisterStaticReset(&MessageChannel::Reset);
    s_list = host->AddComponent<MessageSubscriberList>();
    return s_list.Get();
  }
  static void Reset() { s_list = nullptr; }

  static inline engine::Ref<MessageSubscriberList> s_list;
};

}  // namespace game
