// End to end in a window: the game from its boot scene on a 1920 x 1080 virtual display of its own,
// scripted to the options screen, an information page and the ranking board; each screenshot is
// checked for its window's panel colour and for text pixels in its title. A start on saved windowed
// settings opens the window at the saved size.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "tests/e2e/FrontEndRun.h"

namespace {

using e2e::Key;

const std::string Display = "xvfb-run -a -s \"-screen 0 1920x1080x24\" env ASAN_OPTIONS=detect_leaks=0";

struct Shot {
  engine::Ref<engine::Texture2D> picture;
  e2e::GameRun run;
};

Shot Screenshot(const std::string& name, const std::string& script, int frames, const std::string& settings = {}) {
  const std::filesystem::path file = std::filesystem::path(TM_E2E_WORK_DIR) / (name + ".png");
  std::filesystem::remove(file);
  Shot shot;
  shot.run = e2e::RunGame(name, script, "--frames " + std::to_string(frames) + " --screenshot \"" + file.string() + "\"",
                          settings, Display);
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!bytes.empty()) shot.picture = engine::Texture2D::DecodeImage(bytes.data(), bytes.size(), name);
  return shot;
}

// Pixel at (x, y) counted from the top, as the picture is seen.
engine::Color32 At(const engine::Texture2D& p, int x, int y) { return p.GetPixel(x, p.Height() - 1 - y); }

void ExpectPanel(const engine::Texture2D& p, int x, int y) {
  const engine::Color32 c = At(p, x, y);
  // The windows' panel: (0.12, 0.16, 0.26) over the dimmed scene.
  EXPECT_NEAR(c.r, 31, 14) << x << "," << y;
  EXPECT_NEAR(c.g, 41, 14) << x << "," << y;
  EXPECT_NEAR(c.b, 66, 14) << x << "," << y;
}

// Title text is cream (1, 0.93, 0.7): the pixels of that colour in the box from the top.
int TitlePixels(const engine::Texture2D& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const engine::Color32 c = At(p, x, y);
      n += c.r > 200 && c.g > 185 && c.b > 120 && c.b < 215 ? 1 : 0;
    }
  }
  return n;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;  // the engine objects the decoded pictures are
};

TEST_F(ScreenshotTest, TheOptionsScreen) {
  const std::string script = Key(10, "downArrow") + Key(10.5, "downArrow") + Key(11, "downArrow") + Key(12, "enter");
  const Shot shot = Screenshot("options", script, 840);
  ASSERT_TRUE(shot.picture) << "no screenshot";
  EXPECT_EQ(shot.run.states.back(), "OptionsScreen");
  ASSERT_EQ(shot.picture->Width(), 1920);
  ASSERT_EQ(shot.picture->Height(), 1080);
  ExpectPanel(*shot.picture, 300, 140);
  EXPECT_GT(TitlePixels(*shot.picture, 820, 150, 1100, 225), 150) << "the title 'Options'";
}

TEST_F(ScreenshotTest, AnInformationPage) {
  const Shot shot = Screenshot("information", Key(10, "upArrow") + Key(11, "enter"), 780);
  ASSERT_TRUE(shot.picture) << "no screenshot";
  EXPECT_EQ(shot.run.states.back(), "InfoPagesState");
  ExpectPanel(*shot.picture, 225, 90);
  EXPECT_GT(TitlePixels(*shot.picture, 780, 100, 1140, 170), 150) << "the title 'How to Play'";
}

TEST_F(ScreenshotTest, TheRankingBoard) {
  const Shot shot = Screenshot("rankings", Key(10, "downArrow") + Key(11, "enter"), 840);
  ASSERT_TRUE(shot.picture) << "no screenshot";
  EXPECT_EQ(shot.run.states.back(), "RankingScreen");
  ExpectPanel(*shot.picture, 80, 66);
  EXPECT_GT(TitlePixels(*shot.picture, 800, 65, 1120, 130), 150) << "the title 'Rankings'";
}

TEST_F(ScreenshotTest, ASavedWindowedSizeIsTheWindowsSizeAtTheNextStart) {
  const std::string settings =
      R"({"Language":1,"VolumeLevel1":50,"VolumeLevel2":50,"VolumeLevel3":50,"ScreenModeIndex":1,)"
      R"("ScreenSizes":[{"x":1920.0,"y":1080.0},{"x":1280.0,"y":720.0}]})";
  const Shot shot = Screenshot("windowed", "", 600, settings);
  ASSERT_TRUE(shot.picture) << "no screenshot";
  EXPECT_EQ(shot.picture->Width(), 1280);
  EXPECT_EQ(shot.picture->Height(), 720);
}

}  // namespace
