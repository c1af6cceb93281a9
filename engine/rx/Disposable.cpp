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
  if (m_disposed) {
    item->Dispose();
    return;
  }
  m_items.push_back(std::move(item));
}

void CompositeDisposable::Clear() {
  auto items = std::move(m_items);
  m_items.clear();
  for (auto& d : items) d->Dispose();
}

void CompositeDisposable::Dispose() {
  m_disposed = true;
  Clear();
}

DisposablePtr AddTo(DisposablePtr item, Object* owner) {
  if (!owner) throw ArgumentNullException("owner");
  if (!item) return item;
  // Held strongly: a subscription goes on when its handle is dropped, as long as its owner lives.
  owner->GetCancellationTokenOnDestroy().Register([item] { item->Dispose(); });
  return item;
}

DisposablePtr AddTo(DisposablePtr item, CompositeDisposable& composite) {
  composite.Add(item);
  return item;
}

}  // namespace engine::rx
