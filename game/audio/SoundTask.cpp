/*
 * Copies of a task share one state, so completing any copy runs the callbacks registered through
 * the others.
 */
#include "game/audio/SoundTask.h"

namespace game {

SoundTask::SoundTask() : m_state(std::make_shared<State>()) {}

SoundTask SoundTask::Completed() {
  SoundTask task;
  task.m_state->completed = true;
  return task;
}

SoundTask SoundTask::WhenAll(const std::vector<SoundTask>& tasks) {
  SoundTask all;
  auto remaining = std::make_shared<size_t>(tasks.size());
  if (tasks.empty()) all.Complete();
  for (const SoundTask& task : tasks) {
    // Tasks that are already complete count down here at once; two tasks take the counter through
    // 2, 1, 0.
    task.OnCompleted([all, remaining] {
      if (--*remaining == 0) all.Complete();
    });
  }
  return all;
}

void SoundTask::OnCompleted(std::function<void()> callback) const {
  if (m_state->completed) {
    callback();
    return;
  }
  m_state->continuations.push_back(std::move(callback));
}

void SoundTask::Complete() const {
  if (m_state->completed) return;
  m_state->completed = true;
  // Moved out first: a callback added while these run sees the completed flag and runs
  // immediately, leaving this list untouched.
  const std::vector<std::function<void()>> continuations = std::move(m_state->continuations);
  m_state->continuations.clear();
  for (const auto& continuation : continuations) continuation();
}

}  // namespace game
