/*
 * Turns requests for encrypted asset bundles into bundle resources and unloads them when they are
 * released. Each Provide call makes a new resource and hands it the request's handle; Release
 * later receives an asset and unloads it if it is such a resource.
 */
#include "game/services/assetbundles/EncryptedBundleProvider.h"

#include <fmt/format.h>

#include "engine/assets/ResourceManager.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/services/assetbundles/EncryptedBundleResource.h"

namespace game {

const std::type_info& EncryptedBundleProvider::GetDefaultType(const engine::ResourceLocation& location) const {
  (void)location;
  return typeid(engine::IAssetBundleResource);
}

void EncryptedBundleProvider::Provide(engine::ProvideHandle handle) {
  engine::Ref<EncryptedBundleResource> resource = engine::MakeObject<EncryptedBundleResource>();
  resource->Start(handle);
  resource->BeginOperation();
}

void EncryptedBundleProvider::Release(const engine::ResourceLocation* location, engine::Object* asset) {
  // Checked before the asset, because the warning below reads the location's key.
  if (!location) throw engine::ArgumentNullException("location: releasing a bundle needs its location");
  if (!asset) {
    engine::Log::Warning(fmt::format("EncryptedBundleProvider: nothing to release for the bundle '{}'", location->PrimaryKey));
    return;
  }
  if (auto* resource = dynamic_cast<EncryptedBundleResource*>(asset)) resource->Unload();
}

}  // namespace game
