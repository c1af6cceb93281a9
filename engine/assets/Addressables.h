#pragma once
// Addressables: asynchronous loading by key over the asset database, after the kit the game was
// designed around. Every operation returns a handle at once and completes on a later frame (in the
// Update phase, before the continuations that await it), never in the calling one; the load itself
// runs then. A failed operation (a key that names no asset, a malformed file, a wrong type) has
// Status Failed and keeps its error; it is logged. Completed callbacks run when it completes (at
// once when it already has).
//
// A handle is awaitable (co_await handle): it resumes the awaiting coroutine inline when the
// operation completes (at once when it already has) and gives the result, or rethrows the error.
// ToTask(token) gives a Task of the result that also ends cancelled when the token is cancelled
// (the operation itself goes on; release its handle to drop it).
//
// Release: a load handle's Release drops its asset reference counts; an InstantiateAsync handle's
// Release destroys the instance (and drops the prefab's count); a LoadSceneAsync handle's Release
// unloads the scene. A released handle is invalid; releasing it again throws. Released before it
// completed, the operation fails ("released before it completed") and never loads.
//
// Bundles: a key that the build catalogue places in an asset bundle loads once its bundle has been
// provided (ResourceManager: the catalogue names the bundle's provider); when providing fails, the
// load fails with that error. The bundle is released with the last handle that depends on it.
// Main thread only; needs a running engine.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ResourceManager.h"
#include "engine/core/Exceptions.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/SceneManager.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

// How LoadAssetsAsync combines its keys (every key here names one asset, so all give the assets
// in key order).
enum class MergeMode { None = 0, UseFirst = 0, Union = 1, Intersection = 2 };

// The result of LoadSceneAsync.
struct SceneInstance {
  Ref<Scene> scene;  // null until loaded (and once unloaded)
};

namespace detail {

// One asynchronous operation: queued, executed on a later frame, then completed.
class AsyncOperationBase : public std::enable_shared_from_this<AsyncOperationBase> {
 public:
  virtual ~AsyncOperationBase() = default;
  AsyncOperationStatus status = AsyncOperationStatus::None;
  bool released = false;
  std::exception_ptr error;
  std::string errorText;
  int requestFrame = 0;
  std::vector<std::function<void()>> completed;
  // The provided bundles its keys lie in: it runs once they are provided, and fails when one fails.
  std::vector<std::shared_ptr<ProvideState>> dependencies;

  // Performs the operation (may throw); called once by the pump.
  virtual void Execute() = 0;
  // Drops what Execute acquired.
  virtual void Undo() = 0;

  // Queues this for a later frame.
  void Enqueue();
  void Complete();
  void ReleaseOnce();
  // Acquires the bundle key lies in, if the catalogue places it in one (catalogue errors surface
  // when the operation runs).
  void DependOnBundleOf(std::string_view key);
  void DropDependencies();
};

template <class T>
struct ResultStorage {
  using Stored = std::conditional_t<std::is_base_of_v<Object, T>, Ref<T>, T>;
  using Result = std::conditional_t<std::is_base_of_v<Object, T>, T*, T>;
};

template <class T>
class AsyncOperation final : public AsyncOperationBase {
 public:
  using Stored = typename ResultStorage<T>::Stored;
  std::function<Stored()> run;
  std::function<void(Stored&)> undo;
  Stored result{};
  void Execute() override { result = run(); }
  void Undo() override {
    if (undo) undo(result);
    result = Stored{};
  }
};

}  // namespace detail

template <class T>
class AsyncOperationHandle {
 public:
  using Operation = detail::AsyncOperation<T>;
  // The result type of the operation: T* for engine objects, else T.
  using ResultType = typename detail::ResultStorage<T>::Result;
  AsyncOperationHandle() = default;
  explicit AsyncOperationHandle(std::shared_ptr<Operation> op) : m_op(std::move(op)) {}

  // True while the handle refers to an operation that has not been released.
  bool IsValid() const noexcept { return m_op && !m_op->released; }
  // None until it completes, then Succeeded or Failed.
  AsyncOperationStatus Status() const noexcept { return m_op ? m_op->status : AsyncOperationStatus::None; }
  bool IsDone() const noexcept { return Status() != AsyncOperationStatus::None; }
  // 0 until the operation completes, then 1.
  float PercentComplete() const noexcept { return IsDone() ? 1.0f : 0.0f; }
  // The result once succeeded (an engine object as T*, else the value); null or empty before.
  ResultType Result() const {
    if constexpr (std::is_base_of_v<Object, T>) {
      return (m_op && !m_op->released) ? m_op->result.Get() : static_cast<T*>(nullptr);
    } else {
      return m_op ? m_op->result : T{};
    }
  }
  // The error of a failed operation (null otherwise) and its text.
  std::exception_ptr OperationException() const noexcept { return m_op ? m_op->error : nullptr; }
  const std::string& OperationExceptionText() const noexcept {
    static const std::string none;
    return m_op ? m_op->errorText : none;
  }
  // Runs callback(handle) when the operation completes; at once when it already has.
  void Completed(std::function<void(AsyncOperationHandle)> callback) const {
    if (!IsValid()) throw InvalidOperationException("Completed: the handle is invalid");
    AsyncOperationHandle self = *this;
    auto run = [self, cb = std::move(callback)] { cb(self); };
    if (IsDone()) {
      run();
    } else {
      m_op->completed.push_back(std::move(run));
    }
  }
  // Releases what the operation holds (see above). Throws InvalidOperationException when invalid.
  void Release() const {
    if (!IsValid()) throw InvalidOperationException("Attempting to release an invalid operation handle");
    m_op->ReleaseOnce();
  }


  // A task of the result (the error when it fails); cancelled when token is cancelled first.
  Task<ResultType> ToTask(CancellationToken token = {}) const {
    if (!m_op) throw InvalidOperationException("ToTask: the handle is empty");
    TaskCompletionSource<ResultType> source;
    if (token.IsCancellationRequested()) {
      source.TrySetCanceled();
      return source.Task();
    }
    // The registration goes when the operation completes, so a long-lived token does not collect them.
    auto registration = std::make_shared<CancellationTokenRegistration>();
    if (token.CanBeCanceled()) *registration = token.Register([source]() mutable { source.TrySetCanceled(); });
    auto complete = [source, registration](const AsyncOperationHandle& h) mutable {
      registration->Dispose();
      if (h.m_op->error) {
        source.TrySetException(h.m_op->error);
      } else {
        source.TrySetResult(h.Result());
      }
    };
    if (IsDone()) {
      complete(*this);
    } else {
      m_op->completed.push_back([complete, self = *this]() mutable { complete(self); });
    }
    return source.Task();
  }

  // co_await: the result once the operation completes; rethrows its error when it failed.
  bool await_ready() const noexcept { return IsDone(); }
  void await_suspend(std::coroutine_handle<> awaiting) const {
    if (!m_op) throw InvalidOperationException("Awaiting an empty operation handle");
    m_op->completed.push_back([awaiting] { awaiting.resume(); });
  }
  ResultType await_resume() const {
    if (!m_op) throw InvalidOperationException("Awaiting an empty operation handle");
    if (m_op->error) std::rethrow_exception(m_op->error);
    return Result();
  }

 private:
  std::shared_ptr<Operation> m_op;
};

class Addressables {
 public:
  // Loads the asset of key as T.
  template <class T>
  static AsyncOperationHandle<T> LoadAssetAsync(std::string key);
  // Loads one asset per key; the result lists them in key order. callback runs once per loaded
  // asset (may be empty). Any key that fails fails the whole operation.
  template <class T>
  static AsyncOperationHandle<std::vector<Ref<T>>> LoadAssetsAsync(std::vector<std::string> keys,
                                                                   std::function<void(T*)> callback,
                                                                   MergeMode mode = MergeMode::Union);
  // Loads the prefab of key and instantiates it (in the active scene, or under parent).
  static AsyncOperationHandle<GameObject> InstantiateAsync(std::string key, Transform* parent = nullptr,
                                                           bool worldPositionStays = false);
  // Loads the scene of key (SceneManager::LoadScene with the mode).
  static AsyncOperationHandle<SceneInstance> LoadSceneAsync(std::string key, LoadSceneMode mode = LoadSceneMode::Single);
  // Releases a handle (handle.Release()).
  template <class T>
  static void Release(const AsyncOperationHandle<T>& handle) {
    handle.Release();
  }
  // Operations requested and not yet completed.
  static int PendingCount();
};

template <class T>
AsyncOperationHandle<T> Addressables::LoadAssetAsync(std::string key) {
  auto op = std::make_shared<detail::AsyncOperation<T>>();
  op->run = [key] { return AssetDatabase::Acquire<T>(key); };
  op->undo = [key](Ref<T>& asset) {
    if (asset.Raw()) AssetDatabase::ReleaseAsset<T>(key);
  };
  op->DependOnBundleOf(key);
  op->Enqueue();
  return AsyncOperationHandle<T>(op);
}

template <class T>
AsyncOperationHandle<std::vector<Ref<T>>> Addressables::LoadAssetsAsync(std::vector<std::string> keys,
                                                                        std::function<void(T*)> callback,
                                                                        MergeMode mode) {
  (void)mode;
  using List = std::vector<Ref<T>>;
  auto op = std::make_shared<detail::AsyncOperation<List>>();
  op->run = [keys, callback] {
    List list;
    try {
      for (const auto& key : keys) list.push_back(AssetDatabase::Acquire<T>(key));
    } catch (...) {
      for (size_t i = 0; i < list.size(); ++i) AssetDatabase::ReleaseAsset<T>(keys[i]);
      throw;
    }
    if (callback) {
      for (auto& asset : list) callback(asset.Get());
    }
    return list;
  };
  op->undo = [keys](List& list) {
    for (size_t i = 0; i < list.size(); ++i) AssetDatabase::ReleaseAsset<T>(keys[i]);
  };
  for (const auto& key : keys) op->DependOnBundleOf(key);
  op->Enqueue();
  return AsyncOperationHandle<List>(op);
}

}  // namespace engine
