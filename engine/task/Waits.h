#pragma once
// Waits on the player loop: yields, frame and time delays, and polled conditions. Each takes a
// cancellation token: an already-cancelled token fails the wait at once (without suspending);
// otherwise cancellation is seen at the wait's next poll and surfaces as OperationCanceledException.
// Outside play every wait throws InvalidOperationException (there is no loop to resume in); an
// already-cancelled token still fails with cancellation first.

#include <functional>

#include "engine/core/CancellationToken.h"
#include "engine/task/PlayerLoopTiming.h"
#include "engine/task/Task.h"

namespace engine {

// The awaitable of Yield and NextFrame.
class YieldAwaitable {
 public:
  YieldAwaitable(PlayerLoopTiming timing, CancellationToken token, bool nextFrame);
  bool await_ready() const noexcept { return m_token.IsCancellationRequested(); }
  bool await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const;

 private:
  PlayerLoopTiming m_timing;
  bool m_nextFrame;
  CancellationToken m_token;
};

// Resumes at the next run of timing's continuations (usually the next frame; Update by default).
YieldAwaitable Yield(PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});
YieldAwaitable Yield(CancellationToken token);
// Like Yield, but never in the frame of the call.
YieldAwaitable NextFrame(PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});
YieldAwaitable NextFrame(CancellationToken token);

// Completes at timing once `frames` frames have begun since the call (0 completes at once, unless the
// token is already cancelled).
// Negative frames throw ArgumentOutOfRangeException at the call.
Task<> DelayFrame(int frames, PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});
// Completes at timing once `seconds` of scaled (or, with ignoreTimeScale, unscaled) frame time have
// passed, counting from the next frame (whatever timing it is called from); at least one frame. Negative seconds throw
// ArgumentOutOfRangeException at the call.
Task<> Delay(float seconds, bool ignoreTimeScale = false, PlayerLoopTiming timing = PlayerLoopTiming::Update,
             CancellationToken token = {});
Task<> Delay(float seconds, CancellationToken token);
// Completes when predicate returns true: first evaluated on the next frame at timing (whatever timing
// it is called from), then once per frame. An exception from predicate fails the wait.
Task<> WaitUntil(std::function<bool()> predicate, PlayerLoopTiming timing = PlayerLoopTiming::Update,
                 CancellationToken token = {});
Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token);
// Completes when predicate returns false, polled as WaitUntil.
Task<> WaitWhile(std::function<bool()> predicate, PlayerLoopTiming timing = PlayerLoopTiming::Update,
                 CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> predicate, CancellationToken token);

}  // namespace engine
