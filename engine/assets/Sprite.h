#pragma once
// Sprite: a rectangle of a texture with a pivot. An image loaded as a sprite covers its whole
// texture, pivot at the centre, 100 pixels per unit (the original engine's import defaults).

#include "engine/assets/Texture2D.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {

class Sprite final : public Object {
 public:
  // rect in pixels of texture; pivot normalised to the rect (0.5, 0.5 is the centre).
  Sprite(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100.0f);
  std::string_view TypeName() const override { return "Sprite"; }

  Texture2D* Texture() const noexcept { return m_texture.Get(); }
  const Rect& SpriteRect() const noexcept { return m_rect; }
  const Vector2& Pivot() const noexcept { return m_pivot; }
  float PixelsPerUnit() const noexcept { return m_pixelsPerUnit; }

 private:
  Ref<Texture2D> m_texture;
  Rect m_rect;
  Vector2 m_pivot;
  float m_pixelsPerUnit;
};

}  // namespace engine
