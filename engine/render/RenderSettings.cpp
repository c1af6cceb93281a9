/*
 * Keeps the scene-wide look in one static Settings object that the accessors read and write
 * directly, with no checks on the values. A registered reset puts the defaults back.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/StaticState.h"
#include "engine/render/Material.h"

namespace engine {
namespace {
struct Settings {
  Ref<Material> skybox;
  Color ambient{0.212f, 0.227f, 0.259f, 1.0f};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
};
// Built on first use, so it is ready even if another static initialiser calls in early.
Settings& S() {
  static Settings s;
  return s;
}
// Assigning a fresh object also lets go of the skybox reference, and a new field with an
// initialiser is reset without further code.
void ResetSettings() { S() = Settings{}; }
// The comma expression runs the registration during static initialisation; the value itself
// carries nothing.
const bool g_resetRegistered = (RegisterStaticReset(&ResetSettings), true);
}  // namespace

Material* RenderSettings::Skybox() { return S().skybox.Get(); }
void RenderSettings::SetSkybox(Material* material) { S().skybox = Ref<Material>(material); }
Color RenderSettings::AmbientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(Color c) { S().ambient = c; }
bool RenderSettings::Fog() { return S().fog; }
void RenderSettings::SetFog(bool enabled) { S().fog = enabled; }
Color RenderSettings::FogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(Color c) { S().fogColor = c; }
FogMode RenderSettings::GetFogMode() { return S().fogMode; }
void RenderSettings::SetFogMode(FogMode mode) { S().fogMode = mode; }
float RenderSettings::FogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float d) { S().fogDensity = d; }
float RenderSettings::FogStartDistance() { return S().fogStart; }
void RenderSettings::SetFogStartDistance(float d) { S().fogStart = d; }
float RenderSettings::FogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogEndDistance(float d) { S().fogEnd = d; }

}  // namespace engine
