#pragma once
// Turns a store call handle into a task: AwaitCallResultAsync registers for the call's result, arms
// the client's call time-out and ends in one of three ways: the converted result (an IO failure or
// a board not found comes back inside it), the caller's cancellation error, or a TimeoutException
// when no result came within the call time-out. A result that arrives after either error is dropped;
// for a cancelled caller the converter is never called. The invalid call handle registers nothing,
// so it ends with the time-out. Main thread only.

#include <functional>
#include <memory>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/steamworks/CallResult.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Timeout.h"
#include "game/services/ranking/CallTimeout.h"

namespace game {

// The message of the time-out error.
inline constexpr const char* SteamCallTimeoutMessage = "The store did not answer the call in time.";

// The state of one pending call, referenced by its call-result registration.
template <class TCallback, class TResult>
class SteamCallResultAwaiter {
 public:
  using Converter = std::function<TResult(const TCallback& result, bool ioFailure)>;

  SteamCallResultAwaiter(engine::CancellationToken caller, Converter converter)
      : m_caller(std::move(caller)), m_converter(std::move(converter)) {}

  // The registration's handler: a cancelled caller gets cancellation, else the converted result.
  void OnCallCompleted(const TCallback& result, bool ioFailure) {
    if (m_caller.IsCancellationRequested()) {
      m_completion.TrySetCanceled();
      return;
    }
    m_completion.TrySetResult(m_converter(result, ioFailure));
  }

  engine::Task<TResult> GetTask() const { return m_completion.GetTask(); }

 private:
  engine::CancellationToken m_caller;
  Converter m_converter;
  engine::TaskCompletionSource<TResult> m_completion;
};

// Awaits the result of call through a registration fed by the callback pump (see above); timeout
// gives the linked token (re-arming the client's timer for its MaxSeconds).
template <class TCallback, class TResult>
engine::Task<TResult> AwaitCallResultAsync(
    CallTimeout& timeout, engine::steamworks::SteamAPICall_t call,
    typename SteamCallResultAwaiter<TCallback, TResult>::Converter converter, engine::CancellationToken caller) {
  // 1-2. The pending call and its registration.
  auto awaiter = std::make_shared<SteamCallResultAwaiter<TCallback, TResult>>(caller, std::move(converter));
  auto registration = std::make_unique<engine::steamworks::CallResult<TCallback>>();
  registration->Set(call, [awaiter](TCallback& result, bool ioFailure) { awaiter->OnCallCompleted(result, ioFailure); });
  // 3. The caller's token or the client's time-out, whichever comes first.
  const engine::CancellationToken linked = timeout.CreateLinkedToken(caller);
  std::exception_ptr cancellation;
  try {
    // 4-5. The result; the registration has delivered it and goes with this frame.
    co_return co_await engine::AttachExternalCancellation(awaiter->GetTask(), linked);
  } catch (const engine::OperationCanceledException&) {
    cancellation = std::current_exception();
  }
  // 6. Either error end drops a later result.
  registration->Dispose();
  if (caller.IsCancellationRequested()) std::rethrow_exception(cancellation);
  throw engine::TimeoutException(SteamCallTimeoutMessage);
}

}  // namespace game
