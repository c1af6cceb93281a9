#pragma once
// Loading, casting and releasing a screen's view. A view is a prefab instantiated by key through
// Addressables and held as a LoadedView<TView>: the instantiation's handle and the prefab's TView
// component (null when it has none). GetView casts the view to one of its interfaces (null when
// it is not one); ReleaseView destroys the instance through its handle, and does nothing for a
// handle that is already released or empty (copies share one handle).
//   LoadViewAsync: fails with the asset system's error (the failed instantiation is released), or
//   with OperationCanceledException when the token is cancelled; an instance that completes after
//   its token was cancelled is released when it arrives.
// AsyncWaitHelpers::WaitAsync<T>: completes when the channel of T has a subscriber (at once when it
// already has), or at the first frame step when the channel's host does not exist.

#include <exception>
#include <string>

#include "engine/assets/Addressables.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "game/framework/MessageChannel.h"

namespace game {

template <class TView>
struct LoadedView {
  engine::AsyncOperationHandle<engine::GameObject> Handle;
  engine::Ref<TView> View;

  // The view as TResult, or null.
  template <class TResult>
  TResult* GetView() const {
    TView* view = View.Get();
    return view ? dynamic_cast<TResult*>(view) : nullptr;
  }
  void ReleaseView() const {
    if (Handle.IsValid()) Handle.Release();
  }
};

namespace ScreenViewExtensions {

namespace detail {
// Releases the instantiation once it is done (at once when it already is).
void ReleaseWhenDone(const engine::AsyncOperationHandle<engine::GameObject>& handle);
}  // namespace detail

template <class TView>
engine::Task<LoadedView<TView>> LoadViewAsync(std::string key, engine::Transform* parent, engine::CancellationToken token) {
  const engine::AsyncOperationHandle<engine::GameObject> handle = engine::Addressables::InstantiateAsync(std::move(key), parent, false);
  engine::GameObject* instance = nullptr;
  std::exception_ptr failure;
  try {
    instance = co_await handle.ToTask(token);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    detail::ReleaseWhenDone(handle);
    std::rethrow_exception(failure);
  }
  if (!instance) throw engine::NullReferenceException("LoadViewAsync: the instantiation gave no object");
  co_return LoadedView<TView>{handle, engine::Ref<TView>(instance->GetComponent<TView>())};
}

template <class TView>
engine::Task<LoadedView<TView>> LoadViewAsync(std::string key, engine::CancellationToken token) {
  return LoadViewAsync<TView>(std::move(key), nullptr, token);
}

}  // namespace ScreenViewExtensions

namespace AsyncWaitHelpers {

template <class T>
engine::Task<> WaitAsync(engine::CancellationToken token) {
  if (MessageChannel<T>::SubscriberCount() > 0) co_return;
  if (token.IsCancellationRequested()) throw engine::OperationCanceledException();
  for (;;) {
    co_await engine::NextFrame(engine::PlayerLoopTiming::Update, token);
    if (MessageChannel<T>::SubscriberCount() != 0 || MessageChannel<T>::IsUnavailable()) co_return;
  }
}

}  // namespace AsyncWaitHelpers

}  // namespace game
