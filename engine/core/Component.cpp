/*
 * Answers a component's name, tag, transform and active-state queries through its owning game
 * object, and turns enabling and destruction into Lifecycle calls. A component with no owner gives
 * a null transform, its own Object name and false for tags and activity, and it ignores SetName.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Reflector.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const noexcept {
  GameObject* go = m_gameObject.Raw();
  return go ? go->GetTransform() : nullptr;
}

const std::string& Component::Name() const {
  GameObject* go = m_gameObject.Raw();
  return go ? go->Name() : Object::Name();
}

void Component::SetName(std::string name) {
  if (GameObject* go = m_gameObject.Raw()) go->SetName(std::move(name));
}

bool Component::IsActiveAndEnabled() const noexcept {
  GameObject* go = m_gameObject.Raw();
  return go && !IsDestroyed() && go->ActiveInHierarchy() && IsEnabled();
}

bool Component::CompareTag(std::string_view tag) const {
  GameObject* go = m_gameObject.Raw();
  return go && go->CompareTag(tag);
}

void Component::DestroyNow() { Lifecycle::DestroyComponent(this); }

void Behaviour::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  GameObject* go = GetGameObject();
  // When the object is inactive just the flag changes; Lifecycle::Activate reads it once the
  // object becomes active.
  if (!go || IsDestroyed() || !go->ActiveInHierarchy()) return;
  if (enabled) {
    Lifecycle::Activate(this);
  } else {
    Lifecycle::Deactivate(this);
  }
}

void Behaviour::Reflect(Reflector& r) { r.Field("m_Enabled", m_enabled); }

}  // namespace engine
