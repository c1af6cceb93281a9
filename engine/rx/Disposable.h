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

// Disposes item when owner (a game object or component) is destroyed; at once if it already is.
DisposablePtr AddTo(DisposablePtr item, Object* owner);
// Adds item to composite and returns it.
DisposablePtr AddTo(DisposablePtr item, CompositeDisposable& composite);

}  // namespace engine::rx
