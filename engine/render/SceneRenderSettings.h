#pragma once
// SceneRenderSettings: the render settings a scene file carries (skybox, ambient light, fog). When it
// is enabled it sets RenderSettings to its values, so loading a scene gives that scene's look; the
// settings then stay until something sets them again. Defaults are RenderSettings' own.

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class SceneRenderSettings final : public Behaviour {
 public:
  ENGINE_TYPE_NAME(SceneRenderSettings)
  void Reflect(Reflector& r) override;

  // Writes these values into RenderSettings (also done on enable).
  void Apply() const;

  Material* Skybox() const noexcept { return m_skybox.Get(); }
  void SetSkybox(Material* material) { m_skybox = Ref<Material>(material); }
  const Color& AmbientLight() const noexcept { return m_ambientLight; }
  void SetAmbientLight(const Color& c) { m_ambientLight = c; }

 protected:
  void OnEnable() override { Apply(); }

 private:
  Ref<Material> m_skybox;
  Color m_ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
  bool m_fog = false;
  Color m_fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode m_fogMode = FogMode::ExponentialSquared;
  float m_fogDensity = 0.01f;
  float m_fogStartDistance = 0.0f;
  float m_fogEndDistance = 300.0f;
};

}  // namespace engine
