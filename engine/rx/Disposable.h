#pragma once
// IDisposable and its helpers: a subscription or other resource ended by Dispose (more calls do
// nothing). CompositeDisposable ends many at once; AddTo ends one when a game object or component is
// destroyed.

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Object;
}

namespace engine::rx {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  // Ends the resource; a second call does nothing.
  virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<IDisposable>;

// A disposable that runs action on its first Dispose.
DisposablePtr MakeDisposable(std::function<void()> action);
// A disposable that does nothing.
DisposablePtr EmptyDisposable();

// Many disposables ended together. Adding to a disposed composite disposes the newcomer at once.
class CompositeDisposable final : public IDisposable {
 public:
  ~CompositeDisposable() override;
  void Add(DisposablePtr item);
  // Disposes and removes every item; the composite stays usable.
  void Clear();
  // Disposes every item and every later one.
  void Dispose() override;
  bool IsDisposed() const noexcept { return m_disposed; }
  int Count() const noexcept { return static_cast<int>(m_items.size()); }

 private:
  std::vector<DisposablePtr> m_items;
  bool m_disposed = false;
};

// The handle of a subscription: Dispose ends it; it also ends when its stream completes or fails.
// What is tied to it (AddTo's registration on its owner) is let go of when it ends, either way.
class Subscription final : public IDisposable {
 public:
  // Disposes the subscription proper, then ends.
  void Dispose() override;
  // The stream ended on its own (completion or error).
  void End();
  bool IsEnded() const noexcept { return m_ended; }
  // Runs fn when the subscription ends; at once when it has.
  void OnEnd(std::function<void()> fn);
  // The subscription proper (set once it is made).
  void SetInner(DisposablePtr inner);

 private:
  DisposablePtr m_inner;
  std::vector<std::function<void()>> m_onEnd;
  bool m_ended = false;
  bool m_disposed = false;
};

// Disposes item when owner (a game object or component) is destroyed; at once if it already is.
// The registration on the owner goes as soon as a Subscription item ends, so short subscriptions
// tied to a long-lived owner do not pile up.
DisposablePtr AddTo(DisposablePtr item, Object* owner);
// Adds item to composite and returns it.
DisposablePtr AddTo(DisposablePtr item, CompositeDisposable& composite);

}  // namespace engine::rx
