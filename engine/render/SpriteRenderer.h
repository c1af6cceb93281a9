#pragma once
// SpriteRenderer: draws a sprite as a textured quad in the object's XY plane, tinted by a colour,
// alpha blended, unlit.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
 public:
  ENGINE_TYPE_NAME(SpriteRenderer)
  void Reflect(Reflector& r) override;

  Sprite* GetSprite() const noexcept { return m_sprite.Get(); }
  void SetSprite(Sprite* sprite) { m_sprite = Ref<Sprite>(sprite); }
  const engine::Color& Color() const noexcept { return m_color; }
  void SetColor(const engine::Color& c) { m_color = c; }
  bool FlipX() const noexcept { return m_flipX; }
  void SetFlipX(bool flip) { m_flipX = flip; }
  bool FlipY() const noexcept { return m_flipY; }
  void SetFlipY(bool flip) { m_flipY = flip; }

 private:
  Ref<Sprite> m_sprite;
  engine::Color m_color = engine::Color::White();
  bool m_flipX = false;
  bool m_flipY = false;
};

}  // namespace engine
