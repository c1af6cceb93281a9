#pragma once
// The game executable's command line.
//   --headless          run without a window or sound device (null backends)
//   --frames N          stop after N frames (N >= 1)
//   --data-dir DIR      keep settings, saved progress and logs under DIR
//   --seed N            seed the engine's random generator
//   --log FILE          also write the log to FILE
//   --scene KEY         start from another scene than the boot scene
//   --screenshot FILE   write the last frame's picture to FILE as PNG (windowed; with --frames N)
//   --help              print the usage

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
  bool headless = false;
  int frames = -1;  // -1: until the game quits
  std::string dataDir;
  std::optional<int> seed;
  std::string logFile;
  std::string scene;
  std::string screenshot;
  std::string inputScript;  // scripted input (engine/input/InputScript.h)
  bool help = false;
};

// The result of parsing: options, or a one-line error.
struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty on success
};

// Parses argv[1..]; an unknown option, a missing value or a bad number gives an error.
ParsedOptions ParseCommandLine(const std::vector<std::string>& args);
// The usage text, one option per line.
std::string Usage(const std::string& program);

}  // namespace engine
