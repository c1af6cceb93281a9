/*
 * Stores the sprite's values as given, without checking the rectangle against the texture.
 */
#include "engine/assets/Sprite.h"

namespace engine {

Sprite::Sprite(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot), m_pixelsPerUnit(pixelsPerUnit) {}

}  // namespace engine
