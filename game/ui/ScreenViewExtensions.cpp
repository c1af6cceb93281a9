/*
 * Frees an instantiated view's handle, at once if the operation has finished, otherwise from its
 * completion callback, so a late instance is not leaked.
 */
#include "game/ui/ScreenViewExtensions.h"

namespace game::ScreenViewExtensions::detail {

void ReleaseWhenDone(const engine::AsyncOperationHandle<engine::GameObject>& handle) {
  if (!handle.IsValid()) return;
  if (handle.IsDone()) {
    handle.Release();
    return;
  }
  handle.Completed([](engine::AsyncOperationHandle<engine::GameObject> done) {
    if (done.IsValid()) done.Release();
  });
}

}  // namespace game::ScreenViewExtensions::detail
