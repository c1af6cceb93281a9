#include "engine/task/Task.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/task/TaskScheduler.h"

namespace engine::detail {

bool IsCancellation(const std::exception_ptr& exception) noexcept {
  if (!exception) return false;
  try {
    std::rethrow_exception(exception);
  } catch (const OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

void ReportUnobservedTaskException(const std::exception_ptr& exception) noexcept {
  if (IsCancellation(exception)) return;
  Log::Exception(exception);
}

namespace {
// One hand-over loop per thread and nesting level: `current` is the coroutine it is resuming.
struct HandOverLoop {
  std::coroutine_handle<> current;
  std::coroutine_handle<> next;
  HandOverLoop* outer;
};
thread_local HandOverLoop* t_loop = nullptr;
}  // namespace

std::coroutine_handle<> HandOver(std::coroutine_handle<> finishing, std::coroutine_handle<> cont) noexcept {
  HandOverLoop* loop = t_loop;
  if (loop && loop->current == finishing) {
    // finishing's resume returns to that loop right after this: the loop resumes cont next, in the
    // same order a direct transfer would.
    loop->next = cont;
    return std::noop_coroutine();
  }
  // A completion inside a coroutine's body (a source set, a task finished by hand): a loop of its own.
  HandOverLoop mine{cont, nullptr, loop};
  t_loop = &mine;
  while (mine.current) {
    mine.current.resume();
    mine.current = std::exchange(mine.next, nullptr);
  }
  t_loop = mine.outer;
  return std::noop_coroutine();
}

void ReleaseOwnerOnMainThread(Ref<Object>& owner) noexcept {
  if (TaskScheduler::IsMainThread()) return;  // the frame's own destruction drops it here
  TaskScheduler::PostRelease(new Ref<Object>(std::move(owner)));  // moved: the count is not touched
}

}  // namespace engine::detail
