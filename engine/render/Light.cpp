/*
 * Keeps a light in the shared registry's light list while it is enabled and takes it out when
 * disabled; its settings are reflected by name after the base class's.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflector.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_type", m_type);
  r.Field("m_color", m_color);
  r.Field("m_intensity", m_intensity);
  r.Field("m_bounceIntensity", m_bounceIntensity);
  r.Field("m_range", m_range);
}

void Light::OnEnable() {
  RenderSystem::EnsureRegistered();
  RenderRegistry::Get().lights.Add(this);
}
void Light::OnDisable() { RenderRegistry::Get().lights.Remove(this); }

}  // namespace engine
