// throwmerge: parse options, start the engine, load the boot scene.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/HeadlessApp.h"
#include "engine/app/WindowedApp.h"
#include "engine/audio/AudioSystem.h"

namespace {
constexpr const char* BootScene = "scenes/boot";
}

int main(int argc, char** argv) {
  const std::string program = "throwmerge";
  std::vector<std::string> args(argv + 1, argv + argc);
  const engine::ParsedOptions parsed = engine::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), engine::Usage(program).c_str());
    return 2;
  }
  const engine::AppOptions& options = parsed.options;
  if (options.help) {
    std::fputs(engine::Usage(program).c_str(), stdout);
    return 0;
  }
  if (!engine::ApplyCommonOptions(options)) return 2;
  engine::InstallQuitSignalHandlers();
  if (options.headless) return engine::RunHeadless(options, BootScene);
  // The desktop build is heard through SDL's audio device; headless runs keep the null device.
  engine::audio::AudioSystem::SetDeviceKind(engine::audio::DeviceKind::Sdl);
  return engine::RunWindowed(options, BootScene);
}
