#pragma once
// Moving a task between the main thread and the thread pool. Work on the pool must not touch engine
// objects; results come back through the player loop (SwitchToMainThread).

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/CancellationToken.h"
#include "engine/task/PlayerLoopTiming.h"
#include "engine/task/Task.h"

namespace engine {

// Runs fn on one of the pool's worker threads (first in, first out).
void PostToThreadPool(std::function<void()> fn);

// The awaitable of SwitchToThreadPool: always resumes on a worker thread.
struct SwitchToThreadPoolAwaitable {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// The awaitable of SwitchToMainThread: on the main thread it does not suspend.
class SwitchToMainThreadAwaitable {
 public:
  SwitchToMainThreadAwaitable(PlayerLoopTiming timing, CancellationToken token);
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const;

 private:
  PlayerLoopTiming m_timing;
  CancellationToken m_token;
};

// Continues the awaiting task on a worker thread.
SwitchToThreadPoolAwaitable SwitchToThreadPool();
// Continues the awaiting task on the main thread at the next run of timing (at once when already there).
SwitchToMainThreadAwaitable SwitchToMainThread(PlayerLoopTiming timing = PlayerLoopTiming::Update,
                                               CancellationToken token = {});

// Runs fn on the pool; with returnToMainThread the task completes on the main thread at timing.
template <class F>
auto RunOnThreadPool(F fn, bool returnToMainThread = true, PlayerLoopTiming timing = PlayerLoopTiming::Update)
    -> Task<std::invoke_result_t<F&>> {
  using R = std::invoke_result_t<F&>;
  co_await SwitchToThreadPool();
  std::exception_ptr failure;
  if constexpr (std::is_void_v<R>) {
    try {
      fn();
    } catch (...) {
      failure = std::current_exception();
    }
    if (returnToMainThread) co_await SwitchToMainThread(timing);
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<R> result;
    try {
      result.emplace(fn());
    } catch (...) {
      failure = std::current_exception();
    }
    if (returnToMainThread) co_await SwitchToMainThread(timing);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
  }
}

}  // namespace engine
