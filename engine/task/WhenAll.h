#pragma once
// Combinators: WhenAll completes when every task has, WhenAny when the first one does. The tasks are
// moved in. A failure (or cancellation) of a task fails WhenAll at once with that exception, and fails
// WhenAny when it comes first; tasks still running go on detached, their later results are dropped.

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine {

namespace detail {

template <class T>
struct WhenAllState {
  explicit WhenAllState(size_t n) : remaining(n), results(n) {}
  size_t remaining;
  std::vector<std::optional<T>> results;
  TaskCompletionSource<> done;
};
template <>
struct WhenAllState<void> {
  explicit WhenAllState(size_t n) : remaining(n) {}
  size_t remaining;
  TaskCompletionSource<> done;
};

template <class T>
Task<> WatchForAll(Task<T> task, std::shared_ptr<WhenAllState<T>> state, size_t index) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
    } else {
      state->results[index].emplace(co_await task);
    }
  } catch (...) {
    state->done.TrySetException(std::current_exception());
    co_return;
  }
  if (--state->remaining == 0) state->done.TrySetResult();
}

template <class T>
Task<> WatchForAny(Task<T> task, TaskCompletionSource<std::pair<int, std::optional<T>>> winner, int index) {
  try {
    winner.TrySetResult(std::pair<int, std::optional<T>>(index, std::optional<T>(co_await task)));
  } catch (...) {
    winner.TrySetException(std::current_exception());
  }
}
inline Task<> WatchForAny(Task<> task, TaskCompletionSource<int> winner, int index) {
  try {
    co_await task;
    winner.TrySetResult(index);
  } catch (...) {
    winner.TrySetException(std::current_exception());
  }
}

}  // namespace detail

// The results in task order, once all have completed. An empty list completes at once.
template <class T>
  requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  auto state = std::make_shared<detail::WhenAllState<T>>(tasks.size());
  if (!tasks.empty()) {
    for (size_t i = 0; i < tasks.size(); ++i) detail::WatchForAll<T>(std::move(tasks[i]), state, i).Forget();
    co_await state->done.GetTask();
  }
  std::vector<T> out;
  out.reserve(state->results.size());
  for (auto& r : state->results) out.push_back(std::move(*r));
  co_return out;
}

// Completes once all have completed. An empty list completes at once.
inline Task<> WhenAll(std::vector<Task<>> tasks) {
  if (tasks.empty()) co_return;
  auto state = std::make_shared<detail::WhenAllState<void>>(tasks.size());
  for (size_t i = 0; i < tasks.size(); ++i) detail::WatchForAll<void>(std::move(tasks[i]), state, i).Forget();
  co_await state->done.GetTask();
}

namespace detail {
template <class T>
Task<std::pair<int, T>> WhenAnyOf(std::vector<Task<T>> tasks) {
  TaskCompletionSource<std::pair<int, std::optional<T>>> winner;
  for (size_t i = 0; i < tasks.size(); ++i) WatchForAny(std::move(tasks[i]), winner, static_cast<int>(i)).Forget();
  auto first = co_await winner.GetTask();
  co_return std::pair<int, T>(first.first, std::move(*first.second));
}
inline Task<int> WhenAnyOf(std::vector<Task<>> tasks) {
  TaskCompletionSource<int> winner;
  for (size_t i = 0; i < tasks.size(); ++i) WatchForAny(std::move(tasks[i]), winner, static_cast<int>(i)).Forget();
  co_return co_await winner.GetTask();
}
}  // namespace detail

// The index and result of the first task to complete. An empty list throws ArgumentException at the call.
template <class T>
  requires(!std::is_void_v<T>)
Task<std::pair<int, T>> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) throw ArgumentException("WhenAny needs at least one task");
  return detail::WhenAnyOf<T>(std::move(tasks));
}

// The index of the first task to complete. An empty list throws ArgumentException at the call.
inline Task<int> WhenAny(std::vector<Task<>> tasks) {
  if (tasks.empty()) throw ArgumentException("WhenAny needs at least one task");
  return detail::WhenAnyOf(std::move(tasks));
}

// WhenAll / WhenAny over tasks given one by one.
template <class... Tasks>
  requires(sizeof...(Tasks) > 0 && (std::is_same_v<Tasks, Task<>> && ...))
Task<> WhenAll(Tasks... tasks) {
  std::vector<Task<>> list;
  (list.push_back(std::move(tasks)), ...);
  return WhenAll(std::move(list));
}
template <class... Tasks>
  requires(sizeof...(Tasks) > 0 && (std::is_same_v<Tasks, Task<>> && ...))
Task<int> WhenAny(Tasks... tasks) {
  std::vector<Task<>> list;
  (list.push_back(std::move(tasks)), ...);
  return WhenAny(std::move(list));
}

}  // namespace engine
