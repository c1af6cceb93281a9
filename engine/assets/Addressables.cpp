/*
 * Queues asset and scene operations and runs them in the engine's Update phase, on a later frame
 * than the one that asked. A request builds an operation with its run and undo steps, acquires the
 * bundle its key lies in, if any, and calls Enqueue. RunPending executes it once those bundles are
 * done, sets the status and then calls Complete, which wakes the waiters. The waiting list sits in
 * one Pump shared by the operations. Releasing undoes a success, or fails an operation that is
 * still waiting.
 */
#include "engine/assets/Addressables.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Pump {
  std::vector<std::shared_ptr<detail::AsyncOperationBase>> pending;
  uint64_t engineGeneration = 0;
};

void ResetPump();

Pump& P() {
  static Pump pump = [] {
    RegisterStaticReset(&ResetPump);
    return Pump{};
  }();
  return pump;
}

void ResetPump() {
  Pump& p = P();
  // Nothing waits forever: operations that play stopping cut short fail, resuming their awaiters.
  auto pending = std::move(p.pending);
  p.pending.clear();
  p.engineGeneration = 0;
  for (auto& op : pending) {
    // ReleaseOnce has already completed a released operation, so its waiters are not told twice.
    if (op->released || op->status != AsyncOperationStatus::None) continue;
    op->DropDependencies();
    op->status = AsyncOperationStatus::Failed;
    op->errorText = "Play stopped before the operation completed";
    op->error = std::make_exception_ptr(InvalidOperationException(op->errorText));
    op->Complete();
  }
}

void RunPending() {
  Pump& p = P();
  const int frame = Time::FrameCount();
  // Operations requested during this frame (also from the callbacks below) wait for the next.
  std::vector<std::shared_ptr<detail::AsyncOperationBase>> due;
  std::vector<std::shared_ptr<detail::AsyncOperationBase>> later;
  auto waiting = [](const detail::AsyncOperationBase& op) {
    for (const auto& d : op.dependencies) {
      if (!d->done) return true;
    }
    return false;
  };
  // An operation requested in frame 10 is due in frame 11 at the earliest, and stays in later
  // while a bundle it needs is not done.
  for (auto& op : p.pending) (op->requestFrame < frame && !waiting(*op) ? due : later).push_back(std::move(op));
  // Put back before anything runs, because callbacks below may call Enqueue, which appends to
  // p.pending.
  p.pending = std::move(later);
  for (auto& op : due) {
    // A callback of an earlier operation in this pass may have released this one.
    if (op->released) continue;
    const detail::ProvideState* failed = nullptr;
    for (const auto& d : op->dependencies) {
      if (!d->succeeded) failed = d.get();
    }
    if (failed) {
      op->status = AsyncOperationStatus::Failed;
      op->error = failed->error;
      op->errorText = failed->errorText;
      op->DropDependencies();
      op->Complete();
      continue;
    }
    try {
      op->Execute();
      // Success keeps the dependencies, so the bundle stays held until ReleaseOnce.
      op->status = AsyncOperationStatus::Succeeded;
    } catch (const std::exception& e) {
      op->status = AsyncOperationStatus::Failed;
      op->error = std::current_exception();
      op->errorText = e.what();
      op->DropDependencies();
      Log::Error(fmt::format("Addressables: {}", e.what()));
    }
    op->Complete();
  }
}

}  // namespace

namespace detail {

void AsyncOperationBase::Enqueue() {
  Engine* engine = Engine::Current();
  if (!engine) throw InvalidOperationException("Addressables needs a running engine");
  Pump& p = P();
  // The loop step belongs to one engine; a new generation needs it added again, once, or nothing
  // would run the queue.
  if (p.engineGeneration != engine->Generation()) {
    p.engineGeneration = engine->Generation();
    engine->Loop().Add(LoopPhase::Update, LoopOrder::AssetLoads, [] { RunPending(); });
  }
  requestFrame = Time::FrameCount();
  p.pending.push_back(shared_from_this());
}

void AsyncOperationBase::Complete() {
  // Taken out first, so each callback runs once and one that adds another does not change the list
  // being walked.
  auto callbacks = std::move(completed);
  completed.clear();
  for (auto& cb : callbacks) Lifecycle::Guarded(cb);
}

void AsyncOperationBase::DependOnBundleOf(std::string_view key) {
  std::optional<ResourceLocation> location;
  try {
    location = AssetDatabase::BundleLocationOf(key);
  } catch (const std::exception&) {
    return;  // the load reports the catalogue's error when it runs
  }
  // One reference per call: three keys in one bundle give three entries, and DropDependencies
  // releases three times.
  if (location) dependencies.push_back(ResourceManager::Instance().Acquire(*location));
}

void AsyncOperationBase::DropDependencies() {
  auto held = std::move(dependencies);
  dependencies.clear();
  for (auto& d : held) ResourceManager::Instance().Release(d);
}

// Undo comes before DropDependencies because the result may come from the bundle being let go. A
// failed operation dropped its dependencies when it failed. One still waiting stays in the pump's
// list, where RunPending skips it.
void AsyncOperationBase::ReleaseOnce() {
  if (released) return;
  released = true;
  if (status == AsyncOperationStatus::Succeeded) {
    Undo();
    DropDependencies();
  } else if (status == AsyncOperationStatus::None) {
    DropDependencies();
    // Whoever waits for it learns that it will never load.
    status = AsyncOperationStatus::Failed;
    errorText = "The operation was released before it completed";
    error = std::make_exception_ptr(InvalidOperationException(errorText));
    Complete();
  }
  completed.clear();
}

}  // namespace detail

AsyncOperationHandle<GameObject> Addressables::InstantiateAsync(std::string key, Transform* parent,
                                                               bool worldPositionStays) {
  auto op = std::make_shared<detail::AsyncOperation<GameObject>>();
  Ref<Transform> parentRef(parent);
  // hadParent tells a parent destroyed while waiting, which is an error, from no parent at all,
  // which is allowed.
  op->run = [key, parentRef, hadParent = parent != nullptr, worldPositionStays] {
    if (hadParent && !parentRef) throw InvalidOperationException(fmt::format("InstantiateAsync '{}': the parent was destroyed", key));
    Ref<GameObject> prefab = AssetDatabase::Acquire<GameObject>(key);
    try {
      return Ref<GameObject>(Instantiate(prefab.Raw(), parentRef.Get(), worldPositionStays));
    } catch (...) {
      // undo runs only after a success, so a failed Instantiate gives the prefab's count back
      // here.
      AssetDatabase::ReleaseAsset<GameObject>(key);
      throw;
    }
  };
  op->undo = [key](Ref<GameObject>& instance) {
    Object::Destroy(instance);
    AssetDatabase::ReleaseAsset<GameObject>(key);
  };
  op->DependOnBundleOf(key);
  op->Enqueue();
  return AsyncOperationHandle<GameObject>(op);
}

AsyncOperationHandle<SceneInstance> Addressables::LoadSceneAsync(std::string key, LoadSceneMode mode) {
  auto op = std::make_shared<detail::AsyncOperation<SceneInstance>>();
  op->run = [key, mode] { return SceneInstance{Ref<Scene>(SceneManager::LoadScene(key, mode))}; };
  op->undo = [](SceneInstance& instance) {
    // The scene may have been unloaded by other means, or the engine may be gone, before the
    // release.
    if (instance.scene && instance.scene->IsLoaded() && Engine::Current()) SceneManager::UnloadScene(instance.scene.Raw());
  };
  op->DependOnBundleOf(key);
  op->Enqueue();
  return AsyncOperationHandle<SceneInstance>(op);
}

int Addressables::PendingCount() { return static_cast<int>(P().pending.size()); }

}  // namespace engine
