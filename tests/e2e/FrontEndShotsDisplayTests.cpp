// End to end in a real window: the executable under a virtual 1920 x 1080 display, windowed at that
// size, takes a screenshot of the splash, the main menu, the mode selection and the quit
// confirmation; each is checked for its panel colour and for text pixels in its title. Window runs
// go in real time: keys are pressed at 16 s (the main menu opens about 9 s after the start) and the
// picture is taken at frame 1100 (at least 18 s at 60 frames a second).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Color32.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "tests/e2e/WindowShot.h"

namespace {

using e2e::At;
using e2e::Box;
using e2e::Count;
using engine::Color32;

class FrontEndShots : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;

  static engine::Ref<engine::Texture2D> Shoot(const std::string& name, const std::string& script, int frames) {
    auto picture = e2e::ShootWindow(name, script, frames);
    if (picture) {
      EXPECT_EQ(picture->Width(), e2e::ShotWidth);
      EXPECT_EQ(picture->Height(), e2e::ShotHeight);
    }
    return picture;
  }
  static bool Near(Color32 c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
  }
  // The windows' panel colour (0.12, 0.16, 0.26).
  static void ExpectPanel(const engine::Texture2D& p, int x, int y) {
    const Color32 c = At(p, x, y);
    EXPECT_TRUE(Near(c, 31, 41, 66)) << "panel at " << x << "," << y << ": " << int(c.r) << " " << int(c.g) << " " << int(c.b);
  }
  // Title text: warm white (1, 0.93, 0.7).
  static int TitlePixels(const engine::Texture2D& p, Box b) {
    return Count(p, b, [](Color32 c) { return c.r > 225 && c.g > 205 && c.b > 140 && c.b < 215; });
  }
};

TEST_F(FrontEndShots, SplashMainMenuModeSelectionAndQuitConfirmation) {
  {
    SCOPED_TRACE("splash");
    auto p = Shoot("splash", "", 45);  // the first logo shows from the first few frames
    ASSERT_TRUE(p);
    EXPECT_LT(At(*p, 100, 100).r, 40) << "the dark splash background";
    EXPECT_GT(Count(*p, {760, 340, 1160, 740}, [](Color32 c) { return c.r + c.g + c.b > 300; }), 2000)
        << "one of the logos";
  }
  {
    SCOPED_TRACE("main menu");
    auto p = Shoot("main-menu", "", 900);
    ASSERT_TRUE(p);
    const Color32 frame = At(*p, 185, 600);
    EXPECT_LT(frame.r, 60) << "the menu frame";
    EXPECT_GT(frame.b, frame.r);
    EXPECT_GT(Count(*p, {214, 305, 716, 385}, [](Color32 c) { return c.r > 235 && c.g > 235 && c.b > 235; }), 150)
        << "the play entry's label";
  }
  {
    SCOPED_TRACE("mode selection");
    // The opening movie comes first on a first start: it is skipped.
    auto p = Shoot("mode-select", e2e::Key(16, "enter") + e2e::Key(19, "escape"), 1400);
    ASSERT_TRUE(p);
    ExpectPanel(*p, 500, 450);
    EXPECT_GT(TitlePixels(*p, {740, 235, 1180, 300}), 300) << "\"Choose a mode\"";
  }
  {
    SCOPED_TRACE("quit confirmation");
    auto p = Shoot("quit-confirm", e2e::Key(16, "escape"), 1100);
    ASSERT_TRUE(p);
    ExpectPanel(*p, 560, 700);
    EXPECT_GT(TitlePixels(*p, {770, 340, 1150, 405}), 300) << "\"Quit the game?\"";
  }
}

}  // namespace
