#pragma once
// A screenshot of the game in a real window: the executable under a virtual 1920 x 1080 display,
// windowed at that size, runs a script for a number of frames and writes its last frame; the
// picture is read back with pixel lookups from the top left.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/render/Texture2D.h"
#include "tests/e2e/FrontEndRun.h"

namespace e2e {

constexpr int ShotWidth = 1920, ShotHeight = 1080;

// The saved settings of a window at the shot's size.
inline const std::string WindowedSettings =
    R"({"Language":1,"VolumeLevel1":50,"VolumeLevel2":50,"VolumeLevel3":50,"ScreenModeIndex":1,"ScreenSizes":[{"x":1920.0,"y":1080.0},{"x":1920.0,"y":1080.0}]})";

struct Box {
  int x0, y0, x1, y1;  // pixels from the top left, end exclusive
};

// The last frame of a window run of script, or null (with a failure) when none was written.
inline engine::Ref<engine::Texture2D> ShootWindow(const std::string& name, const std::string& script, int frames) {
  const std::filesystem::path shot = std::filesystem::path(TM_E2E_WORK_DIR) / (name + ".png");
  std::filesystem::create_directories(shot.parent_path());
  std::filesystem::remove(shot);
  const GameRun run = RunGame("shot-" + name, script, "--frames " + std::to_string(frames) + " --screenshot \"" + shot.string() + "\"",
                              WindowedSettings, "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1920x1080x24\"");
  EXPECT_EQ(run.exitCode, 0);
  std::ifstream in(shot, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    ADD_FAILURE() << "no screenshot " << shot;
    return {};
  }
  return engine::Texture2D::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
}

inline engine::Color32 At(const engine::Texture2D& p, int x, int y) { return p.GetPixel(x, ShotHeight - 1 - y); }

// How many pixels of the box pass test.
template <class Test>
int Count(const engine::Texture2D& p, Box b, Test test) {
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) n += test(At(p, x, y)) ? 1 : 0;
  }
  return n;
}

}  // namespace e2e
