/*
 * Loads an additive environment scene in the background and swaps the skybox around it. Start
 * launches LoadAsync without waiting; the scene handle it stores is what OnDestroy releases. The
 * password source must be in place before the load begins, since opening encrypted bundles reads
 * it.
 */
#include "game/services/assetbundles/SkyboxLoader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/services/assetbundles/EncryptedBundleResource.h"

namespace game {

void SkyboxLoader::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_disableWhenLoaded", m_disableWhenLoaded);
  r.Field("m_sceneReference", m_sceneReference);
  r.Field("m_skyboxMaterial", m_skyboxMaterial);
}

std::string SkyboxLoader::ReadPasswordSetting() {
  try {
    return EncryptedBundleResource::DefaultPassword();
  } catch (const std::exception&) {
    // Reported without the settings' contents.
  }
  // Reached only after an exception, since success returns inside the try.
  engine::Log::Error("The bundlePassword application setting is missing");
  return {};
}

void SkyboxLoader::Start() {
  auto load = LoadAsync();
  load.Forget();
}

engine::Task<> SkyboxLoader::LoadAsync() {
  try {
    // Captures nothing, so the source stays usable after this loader is destroyed.
    EncryptedBundleResource::PasswordProvider = [] { return ReadPasswordSetting(); };
    engine::RenderSettings::SetSkybox(nullptr);
    // Stored before the await, so OnDestroy can release a load still under way.
    m_sceneHandle = engine::Addressables::LoadSceneAsync(m_sceneReference, engine::LoadSceneMode::Additive);
    engine::Log::Info("Skybox: loading the environment scene");
    auto loading = m_sceneHandle.ToTask(GetCancellationTokenOnDestroy());
    co_await loading;
    engine::Log::Info("Skybox: the environment scene has loaded");
    engine::RenderSettings::SetSkybox(m_skyboxMaterial.Asset());
    if (m_disableWhenLoaded) m_disableWhenLoaded->SetEnabled(false);
  } catch (const engine::OperationCanceledException&) {
    // Destruction cancels the wait; that is passed on without an error in the log.
    throw;
  } catch (const std::exception& e) {
    engine::Log::Error("Skybox: the environment scene could not be loaded");
    engine::Log::Exception(e);
    throw;
  }
}

void SkyboxLoader::OnDestroy() {
  if (m_sceneHandle.IsValid()) {
    engine::Log::Info("Skybox: releasing the environment scene");
    m_sceneHandle.Release();
  } else {
    engine::Log::Error("Skybox: no environment scene to release");
  }
}

}  // namespace game
