/*
 * Feeds argument lists to the command line parser and checks what it returns. Failure comes back
 * as a text in the result and not as an exception, and an empty text means success, so that is
 * asserted before the options are read. The error cases compare whole messages, so rewording one
 * means changing it here too.
 */
#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"

namespace {

TEST(AppOptionsTest, ParsesEveryOption) {
  auto parsed = engine::ParseCommandLine(
      {"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--seed", "-7", "--log", "l.txt", "--scene", "s"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(parsed.options.frames, 120);
  EXPECT_EQ(parsed.options.dataDir, "/tmp/x");
  EXPECT_EQ(parsed.options.seed, -7);
  EXPECT_EQ(parsed.options.logFile, "l.txt");
  EXPECT_EQ(parsed.options.scene, "s");

  // Parsed apart from the options above because a screenshot needs --frames and is refused
  // together with --headless.
  auto windowed = engine::ParseCommandLine({"--frames", "5", "--screenshot", "shot.png"});
  ASSERT_EQ(windowed.error, "");
  EXPECT_EQ(windowed.options.screenshot, "shot.png");
}

TEST(AppOptionsTest, BadInputGivesOneLineErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames"}, "option --frames needs a value"},
      {{"--frames", "0"}, "--frames needs a whole number of at least 1, not '0'"},
      {{"--frames", "12x"}, "--frames needs a whole number of at least 1, not '12x'"},
      {{"--seed", "abc"}, "--seed needs a whole number, not 'abc'"},
      {{"--screenshot", "a.png"}, "--screenshot needs --frames N (the picture is taken at the last frame)"},
      {{"--headless", "--frames", "3", "--screenshot", "a.png"},
       "--screenshot needs the window: run without --headless (under a virtual display: xvfb-run -a)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::ParseCommandLine(c.args).error, c.error);
  }
}

}  // namespace
