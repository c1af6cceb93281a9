#pragma once
// Time-out helpers. Timeout fails a task's await with TimeoutException when it has not completed within
// the time; AttachExternalCancellation ends it cancelled when a token is. The task itself is not
// stopped by either (pass it a token for that); it goes on detached and its later result is dropped.
// TimeoutController is one re-armable timer that hands out a token cancelled when the time runs out.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/task/PlayerLoopTiming.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Waits.h"

namespace engine {

namespace detail {

template <class T>
Task<> ForwardTo(Task<T> task, TaskCompletionSource<T> target) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      target.TrySetResult();
    } else {
      target.TrySetResult(co_await task);
    }
  } catch (...) {
    target.TrySetException(std::current_exception());
  }
}

// Calls onTimeout after the delay, unless stop is cancelled first.
Task<> FailAfter(float seconds, bool ignoreTimeScale, PlayerLoopTiming timing, CancellationToken stop,
                 std::function<void()> onTimeout);

// Cancels the source when it goes out of scope (the timer of a finished Timeout).
struct CancelOnExit {
  CancellationTokenSource source;
  ~CancelOnExit() { source.Cancel(); }
};

}  // namespace detail

// Awaits task, or fails with TimeoutException after `seconds` of scaled (or unscaled) time at timing.
template <class T>
Task<T> Timeout(Task<T> task, float seconds, bool ignoreTimeScale = false,
                PlayerLoopTiming timing = PlayerLoopTiming::Update) {
  if (task.IsCompleted()) co_return co_await task;
  TaskCompletionSource<T> result;
  detail::CancelOnExit timer;
  detail::ForwardTo<T>(std::move(task), result).Forget();
  detail::FailAfter(seconds, ignoreTimeScale, timing, timer.source.Token(), [result]() mutable {
    result.TrySetException(std::make_exception_ptr(TimeoutException("The operation has timed out.")));
  }).Forget();
  co_return co_await result.GetTask();
}

// Awaits task, or ends cancelled as soon as token is cancelled (at once when it already is).
template <class T>
Task<T> AttachExternalCancellation(Task<T> task, CancellationToken token) {
  token.ThrowIfCancellationRequested();
  if (!token.CanBeCanceled() || task.IsCompleted()) co_return co_await task;
  TaskCompletionSource<T> result;
  detail::ForwardTo<T>(std::move(task), result).Forget();
  CancellationTokenRegistration registration = token.Register([result]() mutable { result.TrySetCanceled(); });
  struct Unregister {
    CancellationTokenRegistration& r;
    ~Unregister() { r.Dispose(); }
  } unregister{registration};
  co_return co_await result.GetTask();
}

// One re-armable time-out timer, counting scaled frame time at Update timing.
class TimeoutController {
 public:
  TimeoutController();
  ~TimeoutController();
  TimeoutController(const TimeoutController&) = delete;
  TimeoutController& operator=(const TimeoutController&) = delete;

  // (Re-)arms the timer for `seconds` from now and returns its token; tokens handed out earlier follow
  // the latest arming. After a time-out the next call starts a fresh token. Negative seconds count as 0.
  CancellationToken Timeout(float seconds);
  // True once the armed time ran out (until the next arming).
  bool IsTimeout() const noexcept;
  // Stops the timer without cancelling; the current token stays usable.
  void Reset() noexcept;
  // Stops the timer for good.
  void Dispose() noexcept;

 private:
  struct Shared;
  static Task<> Watch(std::shared_ptr<Shared> shared);
  std::shared_ptr<Shared> m_shared;
};

}  // namespace engine
