#pragma once
// ComponentPool<T>: idle components kept for reuse. Rent takes an idle one (or makes one with
// CreateInstance) and activates its game object; Return deactivates it and keeps it; Clear destroys
// the idle ones. PreloadAsync makes idle objects ahead, a few per frame. Subclasses override
// CreateInstance and, where they need to, the rent, return and clear steps.

#include <deque>
#include <memory>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"

namespace engine::rx {

template <class T>
class ComponentPool {
 public:
  ComponentPool() = default;
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;
  // Ends a preload still running: it fails with OperationCanceledException at its next frame.
  virtual ~ComponentPool() { m_lifetime.Cancel(); }

  // Idle objects held.
  int Count() const noexcept { return static_cast<int>(m_idle.size()); }

  // An idle instance (made when none is left), activated.
  T* Rent() {
    while (!m_idle.empty()) {
      Ref<T> item = std::move(m_idle.front());
      m_idle.pop_front();
      if (!item) continue;  // destroyed while idle
      OnBeforeRent(item.Get());
      return item.Get();
    }
    T* made = CreateInstance();
    if (!made) throw InvalidOperationException("ComponentPool: CreateInstance returned nothing");
    OnBeforeRent(made);
    return made;
  }
  // Deactivates instance and keeps it for the next Rent. Null throws ArgumentNullException.
  void Return(T* instance) {
    if (!instance) throw ArgumentNullException("instance");
    OnBeforeReturn(instance);
    m_idle.emplace_back(instance);
  }
  // Destroys every idle instance (OnClear), optionally activating each first.
  void Clear(bool callOnBeforeRent = false) {
    auto idle = std::move(m_idle);
    m_idle.clear();
    for (auto& item : idle) {
      if (!item) continue;
      if (callOnBeforeRent) OnBeforeRent(item.Get());
      OnClear(item.Get());
    }
  }
  // Makes idle instances until `count` are idle, at most perFrame in each frame (the first batch now).
  // Cancelled by token, or by the pool's destruction.
  Task<> PreloadAsync(int count, int perFrame, CancellationToken token = {}) {
    if (perFrame <= 0) throw ArgumentOutOfRangeException("perFrame must be positive");
    return Preload(count, perFrame, std::move(token));
  }

 protected:
  // Makes a new instance (its game object may be active or not).
  virtual T* CreateInstance() = 0;
  // Called before an instance is handed out: activates its game object.
  virtual void OnBeforeRent(T* instance) { instance->GetGameObject()->SetActive(true); }
  // Called when an instance comes back: deactivates its game object.
  virtual void OnBeforeReturn(T* instance) { instance->GetGameObject()->SetActive(false); }
  // Called for each idle instance by Clear: destroys its game object.
  virtual void OnClear(T* instance) { Object::Destroy(instance->GetGameObject()); }

 private:
  Task<> Preload(int count, int perFrame, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    // The pool is not an engine object: its frames do not keep it alive, so the wait watches it.
    CancellationTokenSource until = CancellationTokenSource::CreateLinkedTokenSource(token, m_lifetime.Token());
    for (;;) {
      for (int i = 0; i < perFrame && Count() < count; ++i) {
        T* made = CreateInstance();
        if (!made) throw InvalidOperationException("ComponentPool: CreateInstance returned nothing");
        OnBeforeReturn(made);
        m_idle.emplace_back(made);
      }
      if (Count() >= count) co_return;
      co_await Yield(PlayerLoopTiming::Update, until.Token());
    }
  }

  std::deque<Ref<T>> m_idle;
  CancellationTokenSource m_lifetime;
};

}  // namespace engine::rx
