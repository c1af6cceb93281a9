// End to end in a real window: the executable under a virtual 1920 x 1080 display takes a
// screenshot of the item grid and of the item viewer. The grid shows its cards and the selected
// object's 3D copy beside them; the viewer shows the lineup row, its grid and the selected object's
// 3D copy. Window runs go in real time: the keys start at 16 s (the main menu opens
// about 9 s after the start) and the picture is taken at frame 1500 (at least 25 s).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Color32.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "tests/e2e/WindowShot.h"

namespace {

using e2e::Key;
using e2e::At;
using e2e::Box;
using e2e::Count;
using engine::Color32;

class ExtrasShots : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;

  static engine::Ref<engine::Texture2D> Shoot(const std::string& name, const std::string& script) {
    return e2e::ShootWindow(name, script, 1500);
  }
  static bool Near(Color32 c, int r, int g, int b, int tolerance = 8) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
  }
  // An item card's frame (0.16, 0.21, 0.33).
  static bool CardFrame(Color32 c) { return Near(c, 41, 54, 84); }
  // Neither the display's clear colour (0.1, 0.13, 0.21) nor a dark background: the 3D copy.
  static bool Lit(Color32 c) { return !Near(c, 26, 33, 54, 10) && c.r + c.g + c.b > 120; }
};

TEST_F(ExtrasShots, TheItemGridAndTheItemViewerShowTheirCellsAndThe3DCopy) {
  const std::string extras = Key(16, "downArrow") + Key(16.5, "downArrow") + Key(17, "enter");
  {
    SCOPED_TRACE("item grid");
    auto p = Shoot("item-grid", extras + Key(19, "enter") + Key(21, "rightArrow"));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Width(), e2e::ShotWidth);
    EXPECT_GT(Count(*p, {153, 147, 345, 372}, &CardFrame), 5000) << "the first card";
    EXPECT_GT(Count(*p, {1200, 100, 1800, 500}, &Lit), 3000) << "the selected object's 3D copy";
  }
  {
    SCOPED_TRACE("item viewer");
    auto p = Shoot("item-viewer", extras + Key(19, "downArrow") + Key(19.5, "enter") + Key(22, "rightArrow"));
    ASSERT_TRUE(p);
    EXPECT_GT(Count(*p, {432, 83, 1884, 233}, &CardFrame), 20000) << "the lineup row";
    EXPECT_GT(Count(*p, {45, 280, 900, 950}, &CardFrame), 20000) << "the grid";
    EXPECT_GT(Count(*p, {1250, 380, 1650, 700}, &Lit), 3000) << "the selected object's 3D copy";
  }
}

}  // namespace
