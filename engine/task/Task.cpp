#include "engine/task/Task.h"

#include "engine/core/Log.h"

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

}  // namespace engine::detail
