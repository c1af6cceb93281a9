#pragma once
// Light: directional (parallel rays along the transform's forward) or point (from the transform's
// position, fading to nothing at its range). Colour times intensity is what lit materials receive.
// Up to MaxLights enabled lights shade a frame; more are ignored (directional lights first).
// Spot lights are not drawn as cones: they light as point lights.

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Explicit, fixed values.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Behaviour {
 public:
  static constexpr int MaxLights = 8;

  ENGINE_TYPE_NAME(Light)
  void Reflect(Reflector& r) override;

  LightType Type() const noexcept { return m_type; }
  void SetType(LightType type) { m_type = type; }
  const engine::Color& Color() const noexcept { return m_color; }
  void SetColor(const engine::Color& c) { m_color = c; }
  float Intensity() const noexcept { return m_intensity; }
  void SetIntensity(float intensity) { m_intensity = intensity; }
  // Kept for the game's light blending; indirect light is not simulated.
  float BounceIntensity() const noexcept { return m_bounceIntensity; }
  void SetBounceIntensity(float intensity) { m_bounceIntensity = intensity; }
  // Reach of a point light in world units; 10 by default.
  float Range() const noexcept { return m_range; }
  void SetRange(float range) { m_range = range; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType m_type = LightType::Directional;
  engine::Color m_color = engine::Color::White();
  float m_intensity = 1.0f;
  float m_bounceIntensity = 1.0f;
  float m_range = 10.0f;
};

}  // namespace engine
