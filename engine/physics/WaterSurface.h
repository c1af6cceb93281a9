#pragma once
// WaterSurface: a stand-in for the stylised water kit. A water surface over a rectangle of Size
// (X by Z, world units, axis-aligned) centred on the object, at the object's height, flat or gently waving
// (a sum of two sine waves of WaveHeight amplitude and WaveLength, moving at WaveSpeed).
// The object usually also carries a trigger collider on the Water layer that reports entries.

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class WaterSurface final : public MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(WaterSurface)
  void Reflect(Reflector& r) override;

  const Vector2& Size() const noexcept { return m_size; }
  void SetSize(const Vector2& size);
  float WaveHeight() const noexcept { return m_waveHeight; }
  void SetWaveHeight(float height);
  float WaveLength() const noexcept { return m_waveLength; }
  void SetWaveLength(float length);
  float WaveSpeed() const noexcept { return m_waveSpeed; }
  void SetWaveSpeed(float speed);

  // The surface height at a world position's x and z, and the surface normal there.
  // waveStrength scales the waves (1 = as authored, 0 = the flat level); animated false samples the
  // waves frozen at time 0 instead of at the current time. Outside the rectangle: the flat level
  // with an upward normal.
  float SampleHeight(const Vector3& position, float waveStrength, bool animated, Vector3& normal) const;
  // The same without the normal.
  float SampleHeight(const Vector3& position, float waveStrength = 1.0f, bool animated = true) const;
  // True when the world position's x and z lie over the rectangle.
  bool Covers(const Vector3& position) const;

  // The first enabled water surface (in enable order) over a world position, or null.
  static WaterSurface* Under(const Vector3& position);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 m_size = Vector2(10.0f, 10.0f);
  float m_waveHeight = 0.02f;
  float m_waveLength = 2.0f;
  float m_waveSpeed = 0.5f;
};

}  // namespace engine
