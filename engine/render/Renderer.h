#pragma once
// Renderer: the base of everything drawn (mesh, sprite and line renderers). It holds shared materials;
// GetMaterial() replaces the first shared material with an instance of its own on first use (GetMaterials()
// every one of them), so changes through it show on this renderer only, while SharedMaterial() changes
// show on every user.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  void Reflect(Reflector& r) override;

  // The first shared material, or null.
  Material* SharedMaterial() const;
  void SetSharedMaterial(Material* material);
  const std::vector<Ref<Material>>& SharedMaterials() const noexcept { return m_materials; }
  void SetSharedMaterials(std::vector<Ref<Material>> materials) { m_materials = std::move(materials); m_instancedCount = 0; }
  // This renderer's own instance of the first material (made on first call from the shared one, or
  // from a default Lit material when there is none).
  Material* GetMaterial();
  // This renderer's own instances of all its materials, in slot order (each made on first call from
  // the shared one; none when the renderer has no material).
  const std::vector<Ref<Material>>& GetMaterials();
  // Replaces the first material with one this renderer treats as its own.
  void SetMaterial(Material* material);

  // Draw order among transparent renderers of the same queue (higher draws later).
  int SortingOrder() const noexcept { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  // Enabled and active in the hierarchy.
  bool IsVisible() const noexcept { return IsActiveAndEnabled(); }

 protected:
  Renderer() = default;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Ref<Material>> m_materials;
  int m_sortingOrder = 0;
  size_t m_instancedCount = 0;  // leading slots that hold this renderer's own instances
};

}  // namespace engine
