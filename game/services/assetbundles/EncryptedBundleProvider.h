#pragma once
// EncryptedBundleProvider: the resource provider the build catalogue names for encrypted asset
// bundles ("EncryptedBundleProvider"). Provide starts an EncryptedBundleResource on the handle;
// Release unloads it. Registered with the ResourceManager by this library's type registration.

#include "engine/assets/ResourceProvider.h"

namespace game {

class EncryptedBundleProvider final : public engine::ResourceProvider {
 public:
  static constexpr const char* Id = "EncryptedBundleProvider";

  std::string ProviderId() const override { return Id; }
  // The asset-bundle resource interface.
  const std::type_info& GetDefaultType(const engine::ResourceLocation& location) const override;
  void Provide(engine::ProvideHandle handle) override;
  // A null location is an ArgumentNullException; a null asset logs a warning naming the location; an
  // EncryptedBundleResource is unloaded; anything else is ignored.
  void Release(const engine::ResourceLocation* location, engine::Object* asset) override;
};

}  // namespace game
