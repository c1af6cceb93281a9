#pragma once
// SkyboxLoader: loads an environment scene additively (its bundles may be encrypted), then applies
// a skybox material and disables a behaviour. Before loading it installs the bundle password
// source, which reads the "bundlePassword" application setting at the time of the call (the value
// is configuration written by the build, never part of the program and never logged). The scene is
// released when the loader is destroyed.

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/assets/Addressables.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Material.h"
#include "engine/task/Task.h"

namespace game {

class SkyboxLoader final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(SkyboxLoader)
  void Reflect(engine::Reflector& r) override;

  // The "bundlePassword" application setting now; empty (with an error in the log) when it is missing.
  static std::string ReadPasswordSetting();

  engine::Task<> LoadAsync();
  void Start() override;
  void OnDestroy() override;

  void SetDisableWhenLoaded(engine::Behaviour* b) { m_disableWhenLoaded = engine::Ref<engine::Behaviour>(b); }
  void SetSceneReference(std::string key) { m_sceneReference = std::move(key); }
  void SetSkyboxMaterial(engine::Material* m) { m_skyboxMaterial.SetAsset(engine::Ref<engine::Material>(m)); }

 private:
  engine::Ref<engine::Behaviour> m_disableWhenLoaded;
  std::string m_sceneReference;
  engine::AssetRef<engine::Material> m_skyboxMaterial;
  engine::AsyncOperationHandle<engine::SceneInstance> m_sceneHandle;
};

}  // namespace game
