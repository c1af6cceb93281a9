#pragma once
// TaskCompletionSource<T>: a task completed by hand. Task() hands out tasks that complete when the
// source is set with a result, an exception or cancellation; the first Set wins, later ones return
// false. Waiters resume inline, in the order they began to wait. Copies share one source.
// Main thread only. When the engine stops, a source that still has waiters is cancelled.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

namespace detail {

template <class T>
struct CompletionValue {
  std::optional<T> value;
};
template <>
struct CompletionValue<void> {};

template <class T>
class CompletionState final : public TaskScheduler::PendingWait, public CompletionValue<T> {
 public:
  ~CompletionState() { TaskScheduler::RemovePending(this); }

  bool IsDone() const noexcept { return m_done; }
  TaskStatus Status() const noexcept {
    if (!m_done) return TaskStatus::Pending;
    if (!m_exception) return TaskStatus::Succeeded;
    return IsCancellation(m_exception) ? TaskStatus::Canceled : TaskStatus::Faulted;
  }
  void AddWaiter(std::coroutine_handle<> h) {
    m_waiters.push_back(h);
    TaskScheduler::AddPending(this);
  }
  // Runs the waiters; returns false when already completed.
  bool Complete(std::exception_ptr exception) {
    if (m_done) return false;
    m_done = true;
    m_exception = std::move(exception);
    TaskScheduler::RemovePending(this);
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto h : waiters) h.resume();
    return true;
  }
  void CancelForShutdown() override { Complete(std::make_exception_ptr(OperationCanceledException())); }
  const std::exception_ptr& Exception() const noexcept { return m_exception; }

 private:
  bool m_done = false;
  std::exception_ptr m_exception;
  std::vector<std::coroutine_handle<>> m_waiters;
};

template <class T>
struct CompletionAwaiter {
  explicit CompletionAwaiter(std::shared_ptr<CompletionState<T>> s) noexcept : state(std::move(s)) {}
  std::shared_ptr<CompletionState<T>> state;
  bool await_ready() const noexcept { return state->IsDone(); }
  bool await_suspend(std::coroutine_handle<> h) {
    if (TaskScheduler::IsShuttingDown()) return false;  // nothing would ever resume it
    state->AddWaiter(h);
    return true;
  }
  T await_resume() {
    if (!state->IsDone()) throw OperationCanceledException();  // the engine is stopping
    if (state->Exception()) std::rethrow_exception(state->Exception());
    if constexpr (!std::is_void_v<T>) return *state->value;  // every waiter gets its own copy
  }
};

template <class T>
Task<T> AwaitCompletion(std::shared_ptr<CompletionState<T>> state) {
  if constexpr (std::is_void_v<T>) {
    co_await CompletionAwaiter<T>(std::move(state));
  } else {
    co_return co_await CompletionAwaiter<T>(std::move(state));
  }
}

}  // namespace detail

template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : m_state(std::make_shared<detail::CompletionState<T>>()) {}

  // A task that completes with the source (already complete when the source is).
  engine::Task<T> GetTask() const { return detail::AwaitCompletion<T>(m_state); }
  // Same as GetTask.
  engine::Task<T> Task() const { return GetTask(); }
  // Pending until set; then Succeeded, Faulted or Canceled.
  TaskStatus Status() const noexcept { return m_state->Status(); }

  // Completes with value; false when already completed.
  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TrySetResult(U value) {
    if (m_state->IsDone()) return false;
    m_state->value.emplace(std::move(value));
    return m_state->Complete(nullptr);
  }
  // Completes without a value (TaskCompletionSource<>); false when already completed.
  bool TrySetResult()
    requires std::is_void_v<T>
  {
    return m_state->Complete(nullptr);
  }
  // Fails with exception (a null one is an ArgumentNullException); false when already completed.
  bool TrySetException(std::exception_ptr exception) {
    if (!exception) throw ArgumentNullException("exception");
    return m_state->Complete(std::move(exception));
  }
  // Ends cancelled (waiters see OperationCanceledException); false when already completed.
  bool TrySetCanceled() { return m_state->Complete(std::make_exception_ptr(OperationCanceledException())); }

 private:
  std::shared_ptr<detail::CompletionState<T>> m_state;
};

}  // namespace engine
