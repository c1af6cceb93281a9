#include "engine/render/Renderer.h"

#include "engine/core/Reflector.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_materials", m_materials);
  r.Field("m_sortingOrder", m_sortingOrder);
}

Material* Renderer::SharedMaterial() const { return m_materials.empty() ? nullptr : m_materials[0].Get(); }

void Renderer::SetSharedMaterial(Material* material) {
  if (m_materials.empty()) m_materials.emplace_back();
  m_materials[0] = Ref<Material>(material);
  m_instanced = false;
}

Material* Renderer::GetMaterial() {
  if (m_instanced && SharedMaterial()) return SharedMaterial();
  Material* shared = SharedMaterial();
  Ref<Material> instance = shared ? Material::Instance(*shared) : MakeObject<Material>();
  if (m_materials.empty()) m_materials.emplace_back();
  m_materials[0] = instance;
  m_instanced = true;
  return instance.Get();
}

void Renderer::SetMaterial(Material* material) {
  SetSharedMaterial(material);
  m_instanced = material != nullptr;
}

void Renderer::OnEnable() {
  RenderSystem::EnsureRegistered();
  RenderRegistry::Get().renderers.Add(this);
}
void Renderer::OnDisable() { RenderRegistry::Get().renderers.Remove(this); }

}  // namespace engine
