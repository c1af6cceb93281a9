#pragma once
// Sprite: a rectangle of a texture (in pixels), a pivot (normalised, (0.5, 0.5) the centre) and the
// pixels per world unit (100 by default).

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite final : public Object {
 public:
  // A sprite over rect of texture; a null texture throws ArgumentNullException.
  static Ref<Sprite> Create(Texture2D* texture, engine::Rect rect, Vector2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = 100.0f);
  std::string_view TypeName() const override { return "Sprite"; }

  Texture2D* Texture() const noexcept { return m_texture.Get(); }
  const engine::Rect& Rect() const noexcept { return m_rect; }
  const Vector2& Pivot() const noexcept { return m_pivot; }
  float PixelsPerUnit() const noexcept { return m_pixelsPerUnit; }
  // The nine-slice border in pixels: left, bottom, right, top (x, y, z, w); zero when it has none.
  const Vector4& Border() const noexcept { return m_border; }
  void SetBorder(const Vector4& border) { m_border = border; }
  // Size in world units: rect size over pixels per unit.
  Vector2 WorldSize() const { return {m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit}; }

 private:
  Ref<Texture2D> m_texture;
  engine::Rect m_rect;
  Vector2 m_pivot{0.5f, 0.5f};
  float m_pixelsPerUnit = 100.0f;
  Vector4 m_border{0, 0, 0, 0};
};

}  // namespace engine
