#pragma once
// SpriteGenerator: icon sprites drawn from a short description, so the build can make the icons of
// the objects instead of storing images. A description names a shape (circle, square, triangle,
// diamond, hexagon, star, ring, cross), a fill colour and an outline colour ("#RRGGBB"); the image is
// a square RGBA picture of that shape, outlined, on a transparent ground, anti-aliased.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SpriteDescription {
  std::string key;  // asset key: the PNG is written to <output>/<key>.png
  std::string shape;
  uint32_t fill = 0;     // 0xRRGGBB
  uint32_t outline = 0;  // 0xRRGGBB
};

class SpriteGenerator {
 public:
  // The RGBA pixels (size * size * 4, rows top to bottom) of the description's shape; throws
  // std::invalid_argument for an unknown shape.
  static std::vector<uint8_t> Draw(const SpriteDescription& sprite, int size);
  // "#RRGGBB" as 0xRRGGBB; throws std::invalid_argument otherwise.
  static uint32_t ParseColour(std::string_view text);
};

}  // namespace game
