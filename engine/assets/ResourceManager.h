#pragma once
// ResourceManager: the registry of resource providers by name and the provided resources that
// Addressables' loads depend on. A load of a key that the build catalogue places in a bundle first
// acquires that bundle here: the first acquisition calls the bundle's provider, later ones share
// the outcome; the load runs once the provider completed and fails with its error when it failed.
// Releasing the last acquisition releases the resource through its provider (a provider that
// completes after every load let go is released then). A failed resource is provided afresh on the
// next acquisition. Providers stay registered for the life of the process; provided resources and
// the internal-id transform are forgotten when play stops. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/ResourceProvider.h"

namespace engine {

class ResourceManager {
 public:
  static ResourceManager& Instance();

  // Registers provider under its ProviderId, replacing one of the same name.
  void AddResourceProvider(std::shared_ptr<ResourceProvider> provider);
  // The provider registered under id, or null.
  std::shared_ptr<ResourceProvider> GetResourceProvider(std::string_view id) const;

  // Maps a location to the internal id its provider opens (the location's InternalId unless a
  // transform is set).
  std::string TransformInternalId(const ResourceLocation& location) const;
  void SetInternalIdTransform(std::function<std::string(const ResourceLocation&)> transform);

  // Engine-internal (Addressables): acquire and release the resource of a location.
  std::shared_ptr<detail::ProvideState> Acquire(const ResourceLocation& location);
  void Release(const std::shared_ptr<detail::ProvideState>& state);
  // The resources currently acquired.
  int ProvidedCount() const;
};

}  // namespace engine
