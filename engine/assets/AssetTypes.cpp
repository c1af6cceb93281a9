/*
 * Builds textures and sprites from data already in memory, checks pixel access, and formats the
 * message of content errors.
 */
#include <fmt/format.h>

#include "engine/assets/AssetErrors.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Exceptions.h"

namespace engine {

ContentException::ContentException(std::string file, std::string position, std::string problem)
    : EngineException(position.empty() ? fmt::format("{}: {}", file, problem)
                                       : fmt::format("{}: {}: {}", file, position, problem)),
      m_file(std::move(file)),
      m_position(std::move(position)),
      m_problem(std::move(problem)) {}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : m_width(width), m_height(height), m_rgba(std::move(rgba)) {
  // Each pixel takes four bytes, so a 2 by 3 texture needs exactly 24. Negative sizes are tested
  // first because the cast to size_t would make them huge.
  if (width < 0 || height < 0 || m_rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    throw ArgumentException("Texture2D: the pixel buffer does not match the size");
  }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) throw ArgumentOutOfRangeException("Texture2D: pixel out of range");
  // Here y counts up from the last stored row. In a texture 2 wide and 4 high, pixel (1, 0) lies
  // in row 3, at byte (3 * 2 + 1) * 4 = 28.
  const size_t row = static_cast<size_t>(m_height - 1 - y);
  const size_t i = (row * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
  return Color32(m_rgba[i], m_rgba[i + 1], m_rgba[i + 2], m_rgba[i + 3]);
}

Sprite::Sprite(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot), m_pixelsPerUnit(pixelsPerUnit) {}

}  // namespace engine
