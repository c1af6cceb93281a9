// The asset module's registration: it installs the loader that fills scenes from content files.

#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"

namespace engine {

void RegisterTypes_engine_assets() {
  SceneManager::SetSceneLoader([](Scene& scene, std::string_view key) { SceneFile::LoadKeyInto(scene, key); });
}

}  // namespace engine
