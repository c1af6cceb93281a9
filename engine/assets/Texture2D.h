#pragma once
// Texture2D: an image decoded on the CPU to 8-bit RGBA, rows from the top of the image down.
// The renderer uploads it when it first draws it.

#include <cstdint>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Object.h"

namespace engine {

class Texture2D final : public Object {
 public:
  Texture2D(int width, int height, std::vector<uint8_t> rgba);
  std::string_view TypeName() const override { return "Texture2D"; }

  int Width() const noexcept { return m_width; }
  int Height() const noexcept { return m_height; }
  // Width * Height * 4 bytes, RGBA, top row first.
  const std::vector<uint8_t>& Pixels() const noexcept { return m_rgba; }
  // The pixel at column x, row y counted from the bottom (as the original engine's GetPixel32).
  Color32 GetPixel32(int x, int y) const;

 private:
  int m_width;
  int m_height;
  std::vector<uint8_t> m_rgba;
};

}  // namespace engine
