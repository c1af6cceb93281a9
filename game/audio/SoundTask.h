#pragma once
// SoundTask: the completion of a sound operation (a cue-sheet load, the loading of a list of
// sheets). It never fails: loads handle their own errors. Any coroutine can co_await it (the
// continuation resumes on the main thread when it completes); plain code can poll IsCompleted or
// add a callback.

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class SoundTask {
 public:
  // A task that is still running until Complete() is called on it (or a copy of it).
  SoundTask();
  // A task that is already complete.
  static SoundTask Completed();
  // Completes once every task has completed (at once for an empty list).
  static SoundTask WhenAll(const std::vector<SoundTask>& tasks);

  bool IsCompleted() const noexcept { return m_state->completed; }
  // Runs callback when the task completes; now when it already has.
  void OnCompleted(std::function<void()> callback) const;
  // Completes the task and runs its continuations in order; a second call does nothing.
  void Complete() const;

  bool await_ready() const noexcept { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> continuation) const {
    OnCompleted([continuation] { continuation.resume(); });
  }
  void await_resume() const noexcept {}

 private:
  struct State {
    bool completed = false;
    std::vector<std::function<void()>> continuations;
  };
  std::shared_ptr<State> m_state;
};

}  // namespace game
