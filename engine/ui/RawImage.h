#pragma once
// RawImage: draws a texture (a render of a camera, a video player's frame) over its rectangle,
// through a rectangle of texture coordinates.

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

class RawImage final : public Graphic, public ILayoutElement {
 public:
  std::string_view TypeName() const override { return "RawImage"; }
  void Reflect(Reflector& r) override;

  Texture2D* Texture() const noexcept { return m_texture.Get(); }
  void SetTexture(Texture2D* texture);
  const engine::Rect& UvRect() const noexcept { return m_uvRect; }
  void SetUvRect(const engine::Rect& rect);
  void SetNativeSize();

  const Texture2D* MainTexture() const override { return m_texture.Get(); }
  float PreferredWidth() const override { return m_texture ? static_cast<float>(m_texture->Width()) * m_uvRect.width : 0; }
  float PreferredHeight() const override { return m_texture ? static_cast<float>(m_texture->Height()) * m_uvRect.height : 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vh, const engine::Rect& rect) override;

 private:
  Ref<Texture2D> m_texture;
  engine::Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace engine::ui
