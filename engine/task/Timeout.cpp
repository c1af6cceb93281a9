/*
 * Implements the timers behind the time-out helpers: a one-shot delay that calls back, and a
 * re-armable controller. The controller and its polling coroutine share one state block; arming
 * writes the deadline, and the coroutine compares it with the scaled clock at each Update drain
 * and cancels the token source when it is reached.
 */
#include "engine/task/Timeout.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace detail {
Task<> FailAfter(float seconds, bool ignoreTimeScale, PlayerLoopTiming timing, CancellationToken stop,
                 std::function<void()> onTimeout) {
  try {
    co_await Delay(seconds, ignoreTimeScale, timing, stop);
  } catch (...) {
    co_return;  // stopped: the task won
  }
  onTimeout();
}
}  // namespace detail

// Owned jointly by the controller and the running Watch, so a poll that resumes after the
// controller is destroyed still finds valid state.
struct TimeoutController::Shared {
  CancellationTokenSource source;
  double deadline = 0;
  bool armed = false;
  bool watching = false;
  bool timedOut = false;
  bool disposed = false;
};

Task<> TimeoutController::Watch(std::shared_ptr<Shared> s) {
  s->watching = true;
  try {
    while (s->armed && !s->disposed) {
      co_await Yield(PlayerLoopTiming::Update);
      if (s->armed && !s->disposed && Time::Time() + 1e-5 >= s->deadline) {
        s->armed = false;
        // Set before Cancel, so code reacting to the cancellation already sees IsTimeout as true.
        s->timedOut = true;
        s->source.Cancel();
      }
    }
  } catch (...) {
    // The engine stopped (or was never running): the timer simply ends.
  }
  s->watching = false;
}

TimeoutController::TimeoutController() : m_shared(std::make_shared<Shared>()) {}

TimeoutController::~TimeoutController() { Dispose(); }

CancellationToken TimeoutController::Timeout(float seconds) {
  if (m_shared->disposed) throw InvalidOperationException("The time-out controller has been disposed");
  Shared& s = *m_shared;
  // A cancelled source cannot be reused; an uncancelled one is kept, so earlier tokens follow the
  // new deadline.
  if (s.source.IsCancellationRequested()) s.source = CancellationTokenSource();
  s.timedOut = false;
  s.deadline = static_cast<double>(Time::Time()) + std::max(0.0f, seconds);
  s.armed = true;
  // A loop still waiting in its Yield picks up the new deadline itself, so a second one is not
  // started.
  if (!s.watching) Watch(m_shared).Forget();
  return s.source.Token();
}

bool TimeoutController::IsTimeout() const noexcept { return m_shared->timedOut; }

void TimeoutController::Reset() noexcept { m_shared->armed = false; }

void TimeoutController::Dispose() noexcept {
  m_shared->armed = false;
  m_shared->disposed = true;
}

}  // namespace engine
