/*
 * Carries a scene's look as reflected fields and copies them into the static RenderSettings. The
 * class's own setters change only the fields, so a change made after enabling needs another Apply
 * to show.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/core/Reflector.h"

namespace engine {

void SceneRenderSettings::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_skybox", m_skybox);
  r.Field("m_ambientLight", m_ambientLight);
  r.Field("m_fog", m_fog);
  r.Field("m_fogColor", m_fogColor);
  r.Field("m_fogMode", m_fogMode);
  r.Field("m_fogDensity", m_fogDensity);
  r.Field("m_fogStartDistance", m_fogStartDistance);
  r.Field("m_fogEndDistance", m_fogEndDistance);
}

// Writes the fog values even when m_fog is false, so none from an earlier scene remain.
void SceneRenderSettings::Apply() const {
  RenderSettings::SetSkybox(m_skybox.Get());
  RenderSettings::SetAmbientLight(m_ambientLight);
  RenderSettings::SetFog(m_fog);
  RenderSettings::SetFogColor(m_fogColor);
  RenderSettings::SetFogMode(m_fogMode);
  RenderSettings::SetFogDensity(m_fogDensity);
  RenderSettings::SetFogStartDistance(m_fogStartDistance);
  RenderSettings::SetFogEndDistance(m_fogEndDistance);
}

}  // namespace engine
