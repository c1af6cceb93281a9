/*
 * Keeps a renderer's material slots and its place in the render registry. The count
 * m_instancedCount splits the slots: those below it are this renderer's own, the rest are shared.
 * The getters turn shared slots into instances and raise the count, while setting a shared
 * material drops it to zero.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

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
  m_instancedCount = 0;
}

Material* Renderer::GetMaterial() {
  if (m_instancedCount > 0 && SharedMaterial()) return SharedMaterial();
  Material* shared = SharedMaterial();
  Ref<Material> instance = shared ? Material::Instance(*shared) : MakeObject<Material>();
  if (m_materials.empty()) m_materials.emplace_back();
  m_materials[0] = instance;
  m_instancedCount = std::max<size_t>(m_instancedCount, 1);
  return instance.Get();
}

const std::vector<Ref<Material>>& Renderer::GetMaterials() {
  // Starts past the slots already owned: with a count of 1 and three slots, only slots 1 and 2 are
  // instanced, so changes made to slot 0 survive.
  for (size_t i = m_instancedCount; i < m_materials.size(); ++i) {
    Material* shared = m_materials[i].Get();
    m_materials[i] = shared ? Material::Instance(*shared) : MakeObject<Material>();
  }
  m_instancedCount = m_materials.size();
  return m_materials;
}

void Renderer::SetMaterial(Material* material) {
  // Read first, because SetSharedMaterial zeroes the count.
  const size_t own = m_instancedCount;
  SetSharedMaterial(material);
  m_instancedCount = material ? std::max<size_t>(own, 1) : 0;
}

void Renderer::OnEnable() {
  RenderSystem::EnsureRegistered();
  RenderRegistry::Get().renderers.Add(this);
}
void Renderer::OnDisable() { RenderRegistry::Get().renderers.Remove(this); }

}  // namespace engine
