#pragma once
// Resource providers: the named objects Addressables asks to open a resource (an asset bundle) at a
// location before it loads the assets inside, and to release it when the last of those assets is
// released. A provider is registered by its ProviderId with the ResourceManager.
//
// Provide(handle): begins opening the resource; the provider (now or on a later frame) calls
// handle.Complete(result, true, nullptr) with the resource, or Complete(nullptr, false, error). The
// loads that wait for it then go on, or fail with that error. Release(location, asset): drops the
// resource a successful Provide gave.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/assets/ResourceLocation.h"
#include "engine/core/Object.h"

namespace engine {

class AssetBundle;
class ResourceManager;
class ResourceProvider;

// A provided asset bundle (the result an asset-bundle provider completes its handle with).
class IAssetBundleResource {
 public:
  virtual ~IAssetBundleResource() = default;
  // The loaded bundle, or null.
  virtual AssetBundle* GetAssetBundle() = 0;
};

namespace detail {

// One provided resource: its request, progress, outcome and the loads that hold it.
struct ProvideState {
  ResourceLocation location;
  std::shared_ptr<ResourceProvider> provider;
  std::function<float()> progress;
  bool done = false;
  bool succeeded = false;
  bool abandoned = false;  // every load let go before it completed
  Ref<Object> result;
  std::exception_ptr error;
  std::string errorText;
  int count = 0;
};

}  // namespace detail

class ProvideHandle {
 public:
  ProvideHandle() = default;
  explicit ProvideHandle(std::shared_ptr<detail::ProvideState> state) : m_state(std::move(state)) {}

  // The location being provided.
  const ResourceLocation& Location() const;
  // The resource manager that asked (it transforms locations into internal ids).
  ResourceManager& GetResourceManager() const;
  // Registers the function that reports the provide operation's progress (0 to 1).
  void SetProgressCallback(std::function<float()> callback) const;
  // The progress: the callback's value, 0 without one, 1 once completed.
  float PercentComplete() const;
  // Completes the provide operation once (later calls are ignored). With status false it fails
  // with exception (a generic error naming the location when null).
  void Complete(Ref<Object> result, bool status, std::exception_ptr exception) const;
  bool IsDone() const noexcept { return m_state && m_state->done; }

 private:
  std::shared_ptr<detail::ProvideState> m_state;
};

class ResourceProvider {
 public:
  virtual ~ResourceProvider() = default;
  // The name catalogue entries use for this provider (its type name by default).
  virtual std::string ProviderId() const = 0;
  // The type of resource it provides at location.
  virtual const std::type_info& GetDefaultType(const ResourceLocation& location) const = 0;
  virtual void Provide(ProvideHandle handle) = 0;
  // location: required; asset: the resource Provide completed with (may be null).
  virtual void Release(const ResourceLocation* location, Object* asset) = 0;
};

}  // namespace engine
