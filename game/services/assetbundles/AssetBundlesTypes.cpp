/*
 * Hooks the asset bundle code into the engine: encrypted bundles become a source of the resource
 * manager, and the skybox loader becomes known by name.
 */
#include <memory>

#include "engine/assets/ResourceManager.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/assetbundles/EncryptedBundleProvider.h"
#include "game/services/assetbundles/SkyboxLoader.h"

namespace engine {

void RegisterTypes_game_services_assetbundles() {
  ResourceManager::Instance().AddResourceProvider(std::make_shared<game::EncryptedBundleProvider>());
  TypeRegistry::Register<game::SkyboxLoader>("SkyboxLoader");
}

}  // namespace engine
