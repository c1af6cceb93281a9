// The UI art drawer: rounded pieces are filled inside their outline and clear beyond their corners;
// icons cover their shape; the spinner's dots fade; pictures and emblems draw; bad descriptions are
// refused.

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/ui-art/UiArt.h"

namespace tools {
namespace {

// Alpha is the last of a pixel's four bytes, hence the + 3; width is the picture's row length in
// pixels.
uint8_t Alpha(const std::vector<uint8_t>& px, int width, int x, int y) {
  return px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
}

// Samples the centre, a point one pixel in from the left edge, and two opposite corners, which
// together tell fill, outline and cut corners apart.
TEST(UiArtTest, RoundedPanelIsFilledInsideOutlinedAtItsEdgeAndClearAtItsCorners) {
  UiArtDescription d{"ui/panel", "rounded", 64, 64, 16, 3, 20, UiArt::ParseColour("#FFFFFF"), UiArt::ParseColour("#102030")};
  const std::vector<uint8_t> px = UiArt::Draw(d);
  ASSERT_EQ(px.size(), 64u * 64u * 4u);
  EXPECT_EQ(Alpha(px, 64, 32, 32), 255);
  EXPECT_EQ(px[(32 * 64 + 32) * 4], 255);           // white fill
  EXPECT_EQ(px[(32 * 64 + 1) * 4], 0x10);           // outline at the left edge
  EXPECT_EQ(Alpha(px, 64, 0, 0), 0);                // beyond the rounded corner
  EXPECT_EQ(Alpha(px, 64, 63, 63), 0);
}

TEST(UiArtTest, IconsCoverTheirShapeOnly) {
  for (const char* shape : {"check", "arrow", "cursor"}) {
    SCOPED_TRACE(shape);
    UiArtDescription d{"ui/icon", shape, 48, 48, 0, 0, 0, 0xFFFFFFFF, 0x000000FF};
    const std::vector<uint8_t> px = UiArt::Draw(d);
    int covered = 0;
    // Starting at 3 and stepping by 4 visits only alpha bytes; faint edge pixels, at 128 or less,
    // are not counted.
    for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 128 ? 1 : 0;
    // For 48 by 48 pixels the bounds are 115 and 1728, wide enough for any of the three shapes but
    // not for an empty or a full picture.
    EXPECT_GT(covered, 48 * 48 / 20);
    EXPECT_LT(covered, 48 * 48 * 3 / 4);
  }
}

TEST(UiArtTest, TheSpinnersDotsFadeClockwiseFromTheTop) {
  UiArtDescription d{"ui/spinner", "spinner", 64, 64, 0, 0, 0, 0xFFFFFFFF, 0x00000000};
  const std::vector<uint8_t> px = UiArt::Draw(d);
  // The points lie 23 pixels from the centre (32, 32). Clockwise from the top, right is a quarter
  // turn and left three quarters, so right must be the stronger of the two.
  const int top = Alpha(px, 64, 32, 32 - 23), right = Alpha(px, 64, 32 + 23, 32), left = Alpha(px, 64, 32 - 23, 32);
  EXPECT_EQ(top, 255);
  EXPECT_GT(right, left);
  EXPECT_GT(left, 0);
  EXPECT_EQ(Alpha(px, 64, 32, 32), 0) << "the middle is clear";
}

TEST(UiArtTest, PicturesAreOpaqueScenesAndEmblemsAreClearOutsideTheirRing) {
  UiArtDescription picture{"ui/picture", "picture", 120, 80, 0, 0, 0, UiArt::ParseColour("#7EC8F0"), UiArt::ParseColour("#2E6E4A")};
  const std::vector<uint8_t> px = UiArt::Draw(picture);
  // Top row, middle and bottom row of one column.
  for (int y : {0, 40, 79}) EXPECT_EQ(Alpha(px, 120, 60, y), 255) << y;
  // Compares the red bytes of the first and last rows at the left edge; the two colours given
  // differ in red, 0x7E against 0x2E.
  EXPECT_NE(px[0], px[(79 * 120) * 4]) << "the sky runs from one colour to the other";
  UiArtDescription emblem{"ui/logo", "emblem", 100, 100, 0, 6, 0, UiArt::ParseColour("#5AC8FA"), UiArt::ParseColour("#FFFFFF")};
  const std::vector<uint8_t> logo = UiArt::Draw(emblem);
  EXPECT_EQ(Alpha(logo, 100, 0, 0), 0);
  EXPECT_EQ(Alpha(logo, 100, 50, 4), 255) << "the ring";
  EXPECT_EQ(Alpha(logo, 100, 71, 50), 255) << "the merged drop";
}

// Six digits or eight are accepted, the last two of eight being the lowest byte of the result.
TEST(UiArtTest, BadDescriptionsAreRefused) {
  EXPECT_THROW(UiArt::ParseColour("white"), std::invalid_argument);
  EXPECT_THROW(UiArt::ParseColour("#12345G"), std::invalid_argument);
  EXPECT_EQ(UiArt::ParseColour("#11223344"), 0x11223344u);
  UiArtDescription d{"ui/x", "hexagon", 8, 8};
  EXPECT_THROW(UiArt::Draw(d), std::invalid_argument);
  // Restores a known shape, so that the zero width alone is the reason for the second refusal.
  d.shape = "rounded";
  d.width = 0;
  EXPECT_THROW(UiArt::Draw(d), std::invalid_argument);
}

}  // namespace
}  // namespace tools
