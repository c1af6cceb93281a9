#pragma once
// Task<T> / Task<>: awaitable coroutines that resume in the player loop.
//
// - Eager start: calling a task coroutine runs it to its first real suspension before the caller goes on.
// - When a task completes, the coroutine awaiting it resumes inline, in the same call and frame.
// - Awaiting a task that has already completed never suspends, so a loop over tasks that complete
//   synchronously does not grow the stack.
// - A Task may be dropped while it runs: the coroutine goes on detached and frees itself at the end.
//   An exception (other than OperationCanceledException) that nobody awaited is logged with the
//   engine's log when the task is freed; Forget() says so explicitly.
// - A member coroutine of a class derived from engine::Object keeps the object's memory alive while
//   suspended (its frame holds a Ref). Once the object is destroyed, the coroutine's next resume after
//   a suspension throws OperationCanceledException before any member state is read.
// - A task is awaited by at most one coroutine; awaiting one twice throws InvalidOperationException.
// - g++ 12 destroys a brace-initialised aggregate twice when it is the operand of co_await: awaitables
//   are made by constructors or functions (`co_await Yield()`), never `co_await Awaiter{...}`.
// - Tasks may run on the thread pool (SwitchToThreadPool), but are created, awaited and dropped on
//   the main thread.

#include <atomic>
#include <cstdint>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T = void>
class Task;

// Where a task is in its life.
enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

// Logs an exception of a task that nobody observed (cancellation excepted).
void ReportUnobservedTaskException(const std::exception_ptr& exception) noexcept;
// True when exception is an OperationCanceledException.
bool IsCancellation(const std::exception_ptr& exception) noexcept;
// Resumes cont, the coroutine awaiting the finishing one, from finishing's final suspension; returns
// the coroutine to transfer to. When the finishing coroutine was itself resumed by such a hand-over,
// cont is handed to that loop instead, so a chain of any length resumes in a bounded stack in every
// build type (a transfer by tail call grows the stack in unoptimised builds).
std::coroutine_handle<> HandOver(std::coroutine_handle<> finishing, std::coroutine_handle<> cont) noexcept;
// Off the main thread, moves owner's reference to the main loop, which drops it at its next drain:
// an engine object's count is not atomic and the object must not be deleted on a worker.
void ReleaseOwnerOnMainThread(Ref<Object>& owner) noexcept;

class TaskPromiseBase {
 public:
  TaskPromiseBase() noexcept = default;
  // A member coroutine (or one whose first parameter is an engine object) holds that object.
  template <class First, class... Rest>
  explicit TaskPromiseBase(First& first, Rest&...) noexcept {
    if constexpr (std::is_base_of_v<Object, std::remove_cv_t<First>>) {
      m_owner = Ref<Object>(const_cast<Object*>(static_cast<const Object*>(&first)));
    }
  }

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      return h.promise().Finish(h);
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { m_exception = std::current_exception(); }

  // Every await in a task goes through the owner check (see the header comment). The guard refers to
  // the awaitable, which lives until the end of the co_await expression.
  template <class A>
  auto await_transform(A&& awaitable) noexcept {
    return OwnerGuard<std::remove_reference_t<A>>(awaitable, this);
  }

  bool IsDone() const noexcept { return m_continuation.load(std::memory_order_acquire) == DoneMark(); }
  TaskStatus Status() const noexcept {
    if (!IsDone()) return TaskStatus::Pending;
    if (!m_exception) return TaskStatus::Succeeded;
    return IsCancellation(m_exception) ? TaskStatus::Canceled : TaskStatus::Faulted;
  }

  // Sets the awaiting coroutine; false when the task completed meanwhile (then do not suspend).
  bool SetContinuation(std::coroutine_handle<> h) {
    void* expected = nullptr;
    if (m_continuation.compare_exchange_strong(expected, h.address(), std::memory_order_acq_rel)) return true;
    if (expected == DoneMark()) return false;
    throw InvalidOperationException("A task can be awaited only once");
  }

  void AddRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; the last one frees the (completed) frame.
  template <class P>
  static void Release(std::coroutine_handle<P> h) noexcept {
    if (h.promise().m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      h.promise().ReportIfUnobserved();
      if (h.promise().m_owner.Raw()) ReleaseOwnerOnMainThread(h.promise().m_owner);
      h.destroy();
    }
  }

  void ThrowIfFaulted() {
    m_observed = true;
    if (m_exception) std::rethrow_exception(m_exception);
  }
  bool OwnerDestroyed() const noexcept { return m_owner.Raw() && m_owner.Raw()->IsDestroyed(); }

  // Marks the task complete and hands over to the awaiting coroutine (from final_suspend).
  template <class P>
  std::coroutine_handle<> Finish(std::coroutine_handle<P> h) noexcept {
    void* cont = m_continuation.exchange(DoneMark(), std::memory_order_acq_rel);
    Release(h);  // the running coroutine's own reference (h is only compared from here on)
    if (!cont) return std::noop_coroutine();
    return HandOver(h, std::coroutine_handle<>::from_address(cont));
  }

 private:
  template <class A>
  class OwnerGuard {
   public:
    OwnerGuard(A& inner, TaskPromiseBase* promise) noexcept : m_inner(&inner), m_promise(promise) {}
    bool await_ready() { return m_inner->await_ready(); }
    template <class H>
    decltype(auto) await_suspend(H h) {
      m_suspended = true;
      return m_inner->await_suspend(h);
    }
    decltype(auto) await_resume() {
      if (m_suspended && m_promise->OwnerDestroyed()) {
        try {
          (void)m_inner->await_resume();  // observe the awaited result; the cancellation wins
        } catch (...) {
        }
        throw OperationCanceledException();
      }
      return m_inner->await_resume();
    }

   private:
    A* m_inner;
    TaskPromiseBase* m_promise;
    bool m_suspended = false;
  };

  static void* DoneMark() noexcept { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(1)); }
  void ReportIfUnobserved() noexcept {
    if (m_exception && !m_observed) ReportUnobservedTaskException(m_exception);
  }

  std::atomic<void*> m_continuation{nullptr};  // awaiting coroutine, or DoneMark once complete
  std::atomic<int> m_refs{1};                  // the running coroutine; the Task adds one
  std::exception_ptr m_exception;
  bool m_observed = false;
  Ref<Object> m_owner;
};

template <class T>
class TaskPromise : public TaskPromiseBase {
 public:
  using TaskPromiseBase::TaskPromiseBase;
  Task<T> get_return_object() noexcept;
  template <class U>
  void return_value(U&& value) {
    m_value.emplace(std::forward<U>(value));
  }
  T TakeResult() {
    ThrowIfFaulted();
    return std::move(*m_value);
  }

 private:
  friend class TaskPromiseBase;
  std::optional<T> m_value;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
 public:
  using TaskPromiseBase::TaskPromiseBase;
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
  void TakeResult() { ThrowIfFaulted(); }

 private:
  friend class TaskPromiseBase;
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() noexcept = default;
  Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  // A task that has completed with value (or, for Task<>, without one).
  template <class U = T>
    requires(!std::is_void_v<U>)
  static Task FromResult(U value) {
    co_return value;
  }
  static Task CompletedTask()
    requires std::is_void_v<T>
  {
    co_return;
  }
  // A task that has failed with exception.
  static Task FromException(std::exception_ptr exception) {
    if (exception) std::rethrow_exception(exception);
    co_await std::suspend_never{};
    throw ArgumentNullException("exception");
  }
  // A task that has ended cancelled.
  static Task FromCanceled() { return FromException(std::make_exception_ptr(OperationCanceledException())); }

  // False for a default-constructed or moved-from task.
  bool IsValid() const noexcept { return static_cast<bool>(m_handle); }
  bool IsCompleted() const noexcept { return !m_handle || m_handle.promise().IsDone(); }
  // Pending, Succeeded, Faulted or Canceled (a task without a coroutine counts as Succeeded).
  TaskStatus Status() const noexcept { return m_handle ? m_handle.promise().Status() : TaskStatus::Succeeded; }
  // The result of a completed task (rethrows its exception); InvalidOperationException while pending.
  T GetResult() {
    if (!IsCompleted()) throw InvalidOperationException("The task has not completed");
    if constexpr (std::is_void_v<T>) {
      if (m_handle) m_handle.promise().TakeResult();
    } else {
      if (!m_handle) throw InvalidOperationException("The task is not valid");
      return m_handle.promise().TakeResult();
    }
  }
  // Lets the task run detached; an exception other than cancellation is logged.
  void Forget() noexcept { Reset(); }

  // Awaiting: never suspends on a completed task.
  bool await_ready() const noexcept { return IsCompleted(); }
  bool await_suspend(std::coroutine_handle<> awaiting) { return m_handle.promise().SetContinuation(awaiting); }
  T await_resume() { return GetResult(); }

 private:
  friend class detail::TaskPromise<T>;
  explicit Task(Handle h) noexcept : m_handle(h) { h.promise().AddRef(); }
  void Reset() noexcept {
    if (Handle h = std::exchange(m_handle, nullptr)) promise_type::Release(h);
  }
  Handle m_handle;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace engine
