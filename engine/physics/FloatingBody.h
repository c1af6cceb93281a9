#pragma once
// FloatingBody: a stand-in for the water kit's floating component. While enabled it holds its
// (kinematic) object on the water surface under it with a small bob: each fixed step the object's
// height becomes the surface height + Offset + BobHeight * sin(2π * BobFrequency * time). Over no
// water it leaves the object alone. It starts disabled when authored so (the game enables it at
// a water entry).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class WaterSurface;

class FloatingBody final : public MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(FloatingBody)
  void Reflect(Reflector& r) override;

  // The water to float on; null: the enabled water surface under the object.
  WaterSurface* Water() const noexcept { return m_water.Get(); }
  void SetWater(WaterSurface* water) noexcept;
  float Offset() const noexcept { return m_offset; }
  void SetOffset(float offset);
  float BobHeight() const noexcept { return m_bobHeight; }
  void SetBobHeight(float height);
  float BobFrequency() const noexcept { return m_bobFrequency; }
  void SetBobFrequency(float hertz);

  void FixedUpdate() override;

 private:
  Ref<WaterSurface> m_water;
  float m_offset = 0.0f;
  float m_bobHeight = 0.01f;
  float m_bobFrequency = 0.5f;
};

}  // namespace engine
