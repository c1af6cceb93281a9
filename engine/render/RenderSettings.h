#pragma once
// RenderSettings: the scene-wide look. The skybox is a material: with the Skybox shader it shows a
// vertical gradient of "_SkyColor", "_EquatorColor" and "_GroundColor", or its main texture as a
// panorama; cameras that clear to the skybox without one clear to their background colour.
// Ambient light is a flat colour added to lit surfaces; fog blends lit and unlit surfaces toward the
// fog colour with distance.

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

class Material;

// Explicit, fixed values.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
 public:
  static Material* Skybox();
  static void SetSkybox(Material* material);
  // (0.212, 0.227, 0.259) by default.
  static Color AmbientLight();
  static void SetAmbientLight(Color c);
  static bool Fog();
  static void SetFog(bool enabled);
  static Color FogColor();
  static void SetFogColor(Color c);
  static engine::FogMode GetFogMode();
  static void SetFogMode(engine::FogMode mode);
  // For the exponential modes; 0.01 by default.
  static float FogDensity();
  static void SetFogDensity(float density);
  // For the linear mode; 0 and 300 by default.
  static float FogStartDistance();
  static void SetFogStartDistance(float d);
  static float FogEndDistance();
  static void SetFogEndDistance(float d);
};

}  // namespace engine
