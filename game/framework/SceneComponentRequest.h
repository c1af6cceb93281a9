#pragma once
// SceneComponentRequest<T>: how code that needs a scene component of type T finds it without a scene
// search. AcquireAsync waits, checking once per update tick (never in the calling frame), until the
// channel of IComponentRequest<T> has a subscriber, then publishes the one request object of T on
// it: every provider is called, newest first, and sets Value, so the earliest subscriber's answer
// stays. Cancellation while waiting is absorbed: the lease comes back with whatever Value held.
//
// Provider contract: the component subscribes, with itself as the state, a handler that calls
// request->Provide(self), and disposes the listener when its game object is destroyed
// (SceneComponentProvider<T> is that component's base).

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "game/framework/ComponentLease.h"
#include "game/framework/IComponentRequest.h"
#include "game/framework/MessageChannel.h"

namespace game {

template <class T>
class SceneComponentRequest final : public IComponentRequest<T> {
 public:
  using Channel = MessageChannel<IComponentRequest<T>>;

  // The one request object of T (its fields are cleared when play starts).
  static SceneComponentRequest& Instance() {
    static SceneComponentRequest instance;
    return instance;
  }

  // Requests T and returns a lease over the request object.
  static engine::Task<ComponentLease<T>> AcquireAsync(engine::CancellationToken token) {
    co_return co_await Instance().RequestAsync(std::move(token));
  }
  // True when some provider listens on T's request channel (false when not playing).
  static bool HasProvider() { return Channel::SubscriberCount() > 0; }

  // InUse; wait for a provider (once per update tick); publish this request; return a lease.
  engine::Task<ComponentLease<T>> RequestAsync(engine::CancellationToken token) {
    m_inUse = true;
    try {
      co_await engine::WaitUntil([] { return HasProvider(); }, engine::PlayerLoopTiming::Update, token);
    } catch (const engine::OperationCanceledException&) {
      co_return ComponentLease<T>{};
    }
    Channel::Publish(this);
    co_return ComponentLease<T>{};
  }
  // Value = component.
  void Provide(T* component) override { m_value = component; }

  // The component last provided (none until a provider answers, or once it is destroyed).
  engine::Ref<T> Value() const noexcept { return m_value; }
  // Set when a request starts; cleared when a lease is released.
  bool InUse() const noexcept { return m_inUse; }

 private:
  friend class ComponentLease<T>;
  SceneComponentRequest() { engine::RegisterStaticReset(&SceneComponentRequest::Reset); }
  static void Reset() {
    Instance().m_value = nullptr;
    Instance().m_inUse = false;
  }

  engine::Ref<T> m_value;
  bool m_inUse = false;
};

template <class T>
engine::Ref<T> ComponentLease<T>::Value() const {
  return SceneComponentRequest<T>::Instance().Value();
}

template <class T>
void ComponentLease<T>::Dispose() const {
  SceneComponentRequest<T>::Instance().m_inUse = false;
}

}  // namespace game
