#pragma once
// DebugMenuRow<T>: the handle of one console menu row: its control and everything the row subscribed.
// Dispose removes the row (a second Dispose does nothing).

#include <memory>

#include "engine/rx/Disposable.h"

namespace game::debugconsole {

template <class T>
class DebugMenuRow final : public engine::rx::IDisposable {
 public:
  DebugMenuRow(T* control, engine::rx::DisposablePtr subscription)
      : Control(control), m_subscription(std::move(subscription)) {}
  void Dispose() override {
    if (m_subscription) m_subscription->Dispose();
  }

  // The row's control (null when the row could not be made).
  T* Control;

 private:
  engine::rx::DisposablePtr m_subscription;
};

template <class T>
using DebugMenuRowPtr = std::shared_ptr<DebugMenuRow<T>>;

}  // namespace game::debugconsole
