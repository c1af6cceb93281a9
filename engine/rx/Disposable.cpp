/*
 * Provides cleanup handles that act once, and ways to group them or tie them to an owner. A
 * Subscription can finish through Dispose or through End alone, and either way its end hooks run
 * once. AddTo with an owner uses those hooks: the owner's destruction disposes the item, while a
 * subscription that ends earlier disposes its registration with the owner.
 */
#include "engine/rx/Disposable.h"

#include <utility>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

namespace engine::rx {
namespace {
class ActionDisposable final : public IDisposable {
 public:
  explicit ActionDisposable(std::function<void()> action) : m_action(std::move(action)) {}
  void Dispose() override {
    // The action is taken out before it is called, so a second Dispose, even from inside the
    // action, does nothing.
    if (auto a = std::exchange(m_action, nullptr)) a();
  }

 private:
  std::function<void()> m_action;
};
}  // namespace

DisposablePtr MakeDisposable(std::function<void()> action) { return std::make_shared<ActionDisposable>(std::move(action)); }
DisposablePtr EmptyDisposable() { return std::make_shared<ActionDisposable>(nullptr); }

CompositeDisposable::~CompositeDisposable() = default;

void CompositeDisposable::Add(DisposablePtr item) {
  if (!item) return;
  // Dispose closes the composite for good, so a late item is disposed at once; Clear alone leaves
  // it open.
  if (m_disposed) {
    item->Dispose();
    return;
  }
  m_items.push_back(std::move(item));
}

void CompositeDisposable::Clear() {
  // The list is detached first, so an item that calls Add or Clear on this composite while being
  // disposed cannot disturb the loop.
  auto items = std::move(m_items);
  m_items.clear();
  for (auto& d : items) d->Dispose();
}

void CompositeDisposable::Dispose() {
  m_disposed = true;
  Clear();
}

void Subscription::Dispose() {
  if (m_disposed) return;
  m_disposed = true;
  // The flag is already set, so a call back into Dispose from the inner handle returns at once.
  if (auto inner = std::exchange(m_inner, nullptr)) inner->Dispose();
  End();
}

void Subscription::End() {
  if (m_ended) return;
  m_ended = true;
  auto hooks = std::move(m_onEnd);
  m_onEnd.clear();
  for (auto& fn : hooks) fn();
}

void Subscription::OnEnd(std::function<void()> fn) {
  // A hook added after the end runs immediately, so it is not lost.
  if (m_ended) {
    fn();
    return;
  }
  m_onEnd.push_back(std::move(fn));
}

void Subscription::SetInner(DisposablePtr inner) {
  // Disposal can come before the inner handle is supplied; a handle arriving afterwards is
  // disposed instead of kept.
  if (m_disposed) {
    if (inner) inner->Dispose();
    return;
  }
  m_inner = std::move(inner);
}

DisposablePtr AddTo(DisposablePtr item, Object* owner) {
  if (!owner) throw ArgumentNullException("owner");
  if (!item) return item;
  auto* subscription = dynamic_cast<Subscription*>(item.get());
  if (subscription && subscription->IsEnded()) return item;
  // Held strongly: a subscription goes on when its handle is dropped, as long as its owner lives.
  auto registration = std::make_shared<CancellationTokenRegistration>(
      owner->GetCancellationTokenOnDestroy().Register([item] { item->Dispose(); }));
  if (subscription) subscription->OnEnd([registration] { registration->Dispose(); });
  return item;
}

DisposablePtr AddTo(DisposablePtr item, CompositeDisposable& composite) {
  composite.Add(item);
  return item;
}

}  // namespace engine::rx
