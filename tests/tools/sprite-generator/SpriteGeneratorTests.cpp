// Icon drawing: each shape covers its own pixels in its colours; bad descriptions are refused.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "tools/sprite-generator/SpriteGenerator.h"

namespace game {
namespace {

constexpr int Size = 32;

// Pixels are stored row by row, four bytes each: (16, 16) starts at byte (16 * 32 + 16) * 4 =
// 2112. The pointer is good only while the vector lives unchanged.
const uint8_t* Pixel(const std::vector<uint8_t>& pixels, int x, int y) { return &pixels[static_cast<size_t>(y * Size + x) * 4]; }

TEST(SpriteGenerator, ShapesAreFilledInTheCentreAndClearInTheCorners) {
  std::set<std::vector<uint8_t>> drawn;
  for (const char* shape : {"circle", "square", "triangle", "diamond", "hexagon", "star", "cross"}) {
    const std::vector<uint8_t> pixels = SpriteGenerator::Draw({"k", shape, 0x123456, 0x000000}, Size);
    const uint8_t* centre = Pixel(pixels, Size / 2, Size / 2);
    EXPECT_EQ(centre[0], 0x12) << shape;
    EXPECT_EQ(centre[2], 0x56) << shape;
    EXPECT_EQ(centre[3], 255) << shape;
    EXPECT_EQ(Pixel(pixels, 0, 0)[3], 0) << shape;
    // The set holds every picture drawn so far, so a failed insert means two shapes gave identical
    // pixels.
    EXPECT_TRUE(drawn.insert(pixels).second) << shape << " looks like another shape";
  }
  // Kept out of the loop because its centre must be clear, where the other shapes are filled.
  const std::vector<uint8_t> ring = SpriteGenerator::Draw({"k", "ring", 0xFFFFFF, 0x000000}, Size);
  EXPECT_EQ(Pixel(ring, Size / 2, Size / 2)[3], 0) << "a ring is open in the middle";
}

TEST(SpriteGenerator, BadDescriptionsAreRefused) {
  EXPECT_THROW(SpriteGenerator::Draw({"k", "blob", 0, 0}, Size), std::invalid_argument);
  EXPECT_EQ(SpriteGenerator::ParseColour("#A0522D"), 0xA0522Du);
  // A colour needs the leading # and exactly six hex digits; each of these breaks one of those
  // rules.
  for (const char* bad : {"A0522D", "#A0522", "#A0522DX", "#G0522D", ""}) {
    EXPECT_THROW(SpriteGenerator::ParseColour(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace game
