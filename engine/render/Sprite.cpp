/*
 * Builds a sprite over part of a texture, checking the arguments before any object is made and
 * naming the sprite after the texture.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Exceptions.h"

namespace engine {

Ref<Sprite> Sprite::Create(Texture2D* texture, engine::Rect rect, Vector2 pivot, float pixelsPerUnit) {
  if (!texture) throw ArgumentNullException("texture");
  // WorldSize divides by this value, so zero is refused here.
  if (pixelsPerUnit <= 0) throw ArgumentOutOfRangeException("pixelsPerUnit must be positive");
  Ref<Sprite> s = MakeObject<Sprite>();
  s->m_texture = Ref<Texture2D>(texture);
  s->m_rect = rect;
  s->m_pivot = pivot;
  s->m_pixelsPerUnit = pixelsPerUnit;
  s->SetName(texture->Name());
  return s;
}

}  // namespace engine
