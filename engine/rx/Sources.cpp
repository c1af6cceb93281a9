/*
 * Drives the time and frame sources from one coroutine loop that calls a tick until it returns
 * false or its token is cancelled. Each subscription makes its own sink, counters and cancellation
 * source, so two subscribers to one timer count separately. Disposing stops the sink before
 * cancelling, so nothing is delivered from then on. The destruction stream needs no loop and hangs
 * on the owner's token instead.
 */
#include "engine/rx/Sources.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"

namespace engine::rx {

namespace {
// Takes tick and token by value because the coroutine outlives the call that starts it.
Task<> EveryFrame(std::function<bool()> tick, CancellationToken token) {
  try {
    // The first tick is on the next frame, wherever in this one the source starts.
    co_await NextFrame(PlayerLoopTiming::Update, token);
    while (tick()) co_await Yield(PlayerLoopTiming::Update, token);
  } catch (const OperationCanceledException&) {
    // disposed, or the engine stopped
  }
}
}  // namespace

void RunEveryFrame(std::function<bool()> tick, CancellationToken token) { EveryFrame(std::move(tick), std::move(token)).Forget(); }

namespace detail {
void RunAfter(float seconds, CancellationToken token, std::function<void()> fn, FrameClock clock) {
  auto elapsed = std::make_shared<double>(0.0);
  RunEveryFrame(
      [elapsed, seconds, fn, clock] {
        *elapsed += clock == FrameClock::Unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // The tolerance absorbs float rounding: five frames of 0.02f add up to slightly less than
        // 0.1f and would otherwise fire one frame late. With seconds at 0, fn runs on the first
        // tick, not inside this call.
        if (*elapsed + 1e-6 < seconds) return true;
        fn();
        return false;
      },
      std::move(token));
}
}  // namespace detail

Observable<long> EveryUpdate() {
  return Observable<long>([](ObserverPtr<long> observer) {
    auto sink = std::make_shared<Sink<long>>(std::move(observer));
    auto stop = std::make_shared<CancellationTokenSource>();
    auto count = std::make_shared<long>(0);
    RunEveryFrame(
        [sink, count] {
          sink->OnNext((*count)++);
          return !sink->IsStopped();
        },
        stop->Token());
    return MakeDisposable([sink, stop] {
      sink->Stop();
      stop->Cancel();
    });
  });
}

namespace {
Observable<long> MakeTimer(float due, std::optional<float> period) {
  return Observable<long>([due, period](ObserverPtr<long> observer) {
    auto sink = std::make_shared<Sink<long>>(std::move(observer));
    auto stop = std::make_shared<CancellationTokenSource>();
    struct Clock {
      double elapsed = 0;
      double next;
      long count = 0;
    };
    // The due time advances by whole periods, not from the frame that fired, so lateness does not
    // build up. With a period of 0.1 and frames of 0.04, values come at 0.12, 0.20 and 0.32. After
    // one long frame the overdue values follow on successive frames.
    auto clock = std::make_shared<Clock>(Clock{0, due, 0});
    RunEveryFrame(
        [sink, clock, period] {
          clock->elapsed += Time::DeltaTime();
          // One value per frame at most; a period of 0 fires every frame.
          if (clock->elapsed + 1e-6 < clock->next) return true;
          sink->OnNext(clock->count++);
          if (!period) {
            sink->OnCompleted();
            return false;
          }
          clock->next += *period;
          // Keeps the due time level with the clock, so the next tick fires even if no scaled time
          // passes.
          if (*period <= 0) clock->next = clock->elapsed;
          return !sink->IsStopped();
        },
        stop->Token());
    return MakeDisposable([sink, stop] {
      sink->Stop();
      stop->Cancel();
    });
  });
}
}  // namespace

// No period means one value and completion, which differs from a period of 0.
Observable<long> Timer(float dueSeconds) { return MakeTimer(dueSeconds, std::nullopt); }
Observable<long> Timer(float dueSeconds, float periodSeconds) { return MakeTimer(dueSeconds, periodSeconds); }
Observable<long> Interval(float periodSeconds) { return MakeTimer(periodSeconds, periodSeconds); }

Observable<long> TimerFrame(int frames, Object* owner) {
  Ref<Object> ref(owner);
  // A null owner also makes ref empty, so this flag tells having no owner from having a destroyed
  // one.
  const bool owned = owner != nullptr;
  return Observable<long>([frames, ref, owned](ObserverPtr<long> observer) {
    auto sink = std::make_shared<Sink<long>>(std::move(observer));
    if (owned && !ref) {
      sink->OnCompleted();
      return EmptyDisposable();
    }
    auto stop = std::make_shared<CancellationTokenSource>();
    auto left = std::make_shared<int>(frames < 1 ? 1 : frames);
    RunEveryFrame(
        [sink, left, ref, owned] {
          // Checked before the countdown, so an owner destroyed before the last tick gives
          // completion without a value.
          if (owned && !ref) {
            sink->OnCompleted();
            return false;
          }
          // With frames at 3, left goes 2, 1, 0 and the value comes on the third tick.
          if (--*left > 0) return true;
          sink->OnNext(0);
          sink->OnCompleted();
          return false;
        },
        stop->Token());
    return MakeDisposable([sink, stop] {
      sink->Stop();
      stop->Cancel();
    });
  });
}

Observable<Unit> OnDestroyAsObservable(Object* owner) {
  Ref<Object> ref(owner);
  return Observable<Unit>([ref](ObserverPtr<Unit> observer) {
    auto sink = std::make_shared<Sink<Unit>>(std::move(observer));
    Object* raw = ref.Raw();
    // A null owner counts as destroyed here and yields its Unit at once.
    if (!raw || raw->IsDestroyed()) {
      sink->OnNext(Unit{});
      sink->OnCompleted();
      return EmptyDisposable();
    }
    // The registration is kept so that disposing can remove the callback from an owner that is
    // still alive.
    auto registration = std::make_shared<CancellationTokenRegistration>(raw->GetCancellationTokenOnDestroy().Register([sink] {
      sink->OnNext(Unit{});
      sink->OnCompleted();
    }));
    return MakeDisposable([sink, registration] {
      sink->Stop();
      registration->Dispose();
    });
  });
}

}  // namespace engine::rx
