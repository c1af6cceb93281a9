/*
 * Builds the waits on one awaitable that queues the coroutine with TaskScheduler and checks for
 * cancellation when it resumes. The frame, time and predicate waits are coroutines that loop over
 * that awaitable, testing their condition after each resumption. The public functions check their
 * arguments and then start the matching loop.
 */
#include "engine/task/Waits.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

YieldAwaitable::YieldAwaitable(PlayerLoopTiming timing, CancellationToken token, bool nextFrame)
    : m_timing(timing), m_nextFrame(nextFrame), m_token(std::move(token)) {
  // A cancelled token skips the hook, so outside play the await fails with cancellation rather
  // than InvalidOperationException.
  if (!m_token.IsCancellationRequested()) TaskScheduler::Ensure();
}

// While the engine stops, Enqueue returns false; the coroutine then does not suspend and
// await_resume throws at once.
bool YieldAwaitable::await_suspend(std::coroutine_handle<> h) const { return TaskScheduler::Enqueue(m_timing, h, m_nextFrame); }

void YieldAwaitable::await_resume() const {
  m_token.ThrowIfCancellationRequested();
  if (TaskScheduler::IsShuttingDown()) throw OperationCanceledException();
}

YieldAwaitable Yield(PlayerLoopTiming timing, CancellationToken token) { return {timing, std::move(token), false}; }
YieldAwaitable Yield(CancellationToken token) { return {PlayerLoopTiming::Update, std::move(token), false}; }
YieldAwaitable NextFrame(PlayerLoopTiming timing, CancellationToken token) { return {timing, std::move(token), true}; }
YieldAwaitable NextFrame(CancellationToken token) { return {PlayerLoopTiming::Update, std::move(token), true}; }

namespace {

Task<> DelayFrameLoop(int frames, PlayerLoopTiming timing, CancellationToken token) {
  token.ThrowIfCancellationRequested();  // a cancelled token fails even a wait of no frames
  // With 3 frames asked for at frame 10 the target is 13. Comparing frame numbers rather than
  // counting resumptions keeps the result right when a timing drains more than once in a frame.
  const int target = Time::FrameCount() + frames;
  while (Time::FrameCount() < target) co_await Yield(timing, token);
}

Task<> DelayLoop(float seconds, bool ignoreTimeScale, PlayerLoopTiming timing, CancellationToken token) {
  // Summed in double with a small tolerance, so 60 frames of 1/60 s make exactly one second.
  // Counted from the next frame: the frame of the call is never counted, wherever in it the call is.
  double elapsed = 0;
  // The first delta added is the next frame's, so a delay of 0 still takes one frame. With deltas
  // of 0.02, a delay of 0.05 ends on the third: 0.02, 0.04, 0.06.
  co_await NextFrame(timing, token);
  for (;;) {
    elapsed += ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Three float deltas of 0.1 sum to slightly less than the float 0.3; without the tolerance
    // that delay would take a fourth frame.
    if (elapsed + 1e-6 >= seconds) co_return;
    co_await Yield(timing, token);
  }
}

// The loop ends when predicate returns the value of until: true for WaitUntil, false for
// WaitWhile. The token is checked on each resumption, before predicate is called again.
Task<> PollLoop(std::function<bool()> predicate, bool until, PlayerLoopTiming timing, CancellationToken token) {
  co_await NextFrame(timing, token);  // first evaluated on the next frame, wherever the call is
  while (predicate() != until) co_await Yield(timing, token);
}

}  // namespace

Task<> DelayFrame(int frames, PlayerLoopTiming timing, CancellationToken token) {
  // This function is not a coroutine, so a bad argument throws at the call and not at the await.
  if (frames < 0) throw ArgumentOutOfRangeException("Delay frame count must be zero or positive");
  return DelayFrameLoop(frames, timing, std::move(token));
}

Task<> Delay(float seconds, bool ignoreTimeScale, PlayerLoopTiming timing, CancellationToken token) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(seconds >= 0)) throw ArgumentOutOfRangeException("Delay seconds must be zero or positive");
  return DelayLoop(seconds, ignoreTimeScale, timing, std::move(token));
}
Task<> Delay(float seconds, CancellationToken token) {
  return Delay(seconds, false, PlayerLoopTiming::Update, std::move(token));
}

Task<> WaitUntil(std::function<bool()> predicate, PlayerLoopTiming timing, CancellationToken token) {
  if (!predicate) throw ArgumentNullException("predicate");
  return PollLoop(std::move(predicate), true, timing, std::move(token));
}
Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
  return WaitUntil(std::move(predicate), PlayerLoopTiming::Update, std::move(token));
}
Task<> WaitWhile(std::function<bool()> predicate, PlayerLoopTiming timing, CancellationToken token) {
  if (!predicate) throw ArgumentNullException("predicate");
  return PollLoop(std::move(predicate), false, timing, std::move(token));
}
Task<> WaitWhile(std::function<bool()> predicate, CancellationToken token) {
  return WaitWhile(std::move(predicate), PlayerLoopTiming::Update, std::move(token));
}

}  // namespace engine
