/*
 * Sets an object's height from the water surface on every fixed step and leaves x and z alone. The
 * setters keep the old value when given a non-finite number, or a negative bob, so the height
 * formula gets finite settings.
 */
#include "engine/physics/FloatingBody.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/WaterSurface.h"

namespace engine {

void FloatingBody::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_Water", m_water);
  r.Field("m_Offset", m_offset);
  r.Field("m_BobHeight", m_bobHeight);
  r.Field("m_BobFrequency", m_bobFrequency);
}

void FloatingBody::SetWater(WaterSurface* water) noexcept { m_water = water; }

void FloatingBody::SetOffset(float offset) {
  if (!std::isfinite(offset)) {
    Log::Warning(fmt::format("FloatingBody: offset {} rejected", offset));
    return;
  }
  m_offset = offset;
}

void FloatingBody::SetBobHeight(float height) {
  if (!(std::isfinite(height) && height >= 0)) {
    Log::Warning(fmt::format("FloatingBody: bob height {} rejected", height));
    return;
  }
  m_bobHeight = height;
}

void FloatingBody::SetBobFrequency(float hertz) {
  if (!(std::isfinite(hertz) && hertz >= 0)) {
    Log::Warning(fmt::format("FloatingBody: bob frequency {} rejected", hertz));
    return;
  }
  m_bobFrequency = hertz;
}

void FloatingBody::FixedUpdate() {
  Transform* t = GetTransform();
  Vector3 p = t->Position();
  // An assigned surface is used even when disabled, in which case the body stays put; no other
  // water is searched for.
  WaterSurface* water = m_water ? m_water.Get() : WaterSurface::Under(p);
  if (!water || !water->IsActiveAndEnabled()) return;
  // With the defaults, at 0.5 s the sine is sin(π/2) = 1, so the bob is 0.01.
  const float bob = m_bobHeight * std::sin(2.0f * Mathf::PI * m_bobFrequency * Time::FixedTime());
  p.y = water->SampleHeight(p, 1.0f, true) + m_offset + bob;
  t->SetPosition(p);
}

}  // namespace engine
