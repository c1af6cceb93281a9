/*
 * Checks that a pixel buffer fits its dimensions once, at construction, so that pixel lookups can
 * index it after testing only the coordinates.
 */
#include "engine/assets/Texture2D.h"

#include "engine/core/Exceptions.h"

namespace engine {

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : m_width(width), m_height(height), m_rgba(std::move(rgba)) {
  // Widened before multiplying so that large sizes do not overflow int; 0 by 0 with an empty
  // buffer passes.
  if (width < 0 || height < 0 || m_rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    throw ArgumentException("Texture2D: the pixel buffer does not match the size");
  }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) throw ArgumentOutOfRangeException("Texture2D: pixel out of range");
  // Flips y because the top row is stored first: in a 2 by 3 image, (1, 0) gives row 2 and byte
  // index 20.
  const size_t row = static_cast<size_t>(m_height - 1 - y);
  const size_t i = (row * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
  return Color32(m_rgba[i], m_rgba[i + 1], m_rgba[i + 2], m_rgba[i + 3]);
}

}  // namespace engine
