/*
 * Passes the base renderer's fields, then the sprite, tint and flips, to a Reflector.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Reflector.h"

namespace engine {

void SpriteRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("m_sprite", m_sprite);
  r.Field("m_color", m_color);
  r.Field("m_flipX", m_flipX);
  r.Field("m_flipY", m_flipY);
}

}  // namespace engine
