#include "engine/task/Task.h"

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

void ReleaseOwnerOnMainThread(Ref<Object>& owner) noexcept {
  if (TaskScheduler::IsMainThread()) return;  // the frame's own destruction drops it here
  TaskScheduler::PostRelease(new Ref<Object>(std::move(owner)));  // moved: the count is not touched
}

}  // namespace engine::detail
