/*
 * Runs the game without a window and holds the start-up and signal helpers that the windowed loop
 * can share. A signal only sets a flag; the Events phase of a later frame reads it and turns it
 * into an ordinary quit request. The run returns 2 for a bad input script, 1 for a start scene
 * that fails to load, the application's own code after a quit, and 0 when the frame budget runs
 * out.
 */
#include <optional>

#include "engine/input/InputScript.h"
#include "engine/app/HeadlessApp.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {
// A signal handler may do very little, and writing a volatile sig_atomic_t is allowed. Nothing
// resets the flag, so a quit signal stays in force.
volatile std::sig_atomic_t g_quitSignal = 0;
extern "C" void OnQuitSignal(int) { g_quitSignal = 1; }
}  // namespace

void InstallQuitSignalHandlers() {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignalReceived() { return g_quitSignal != 0; }

bool ApplyCommonOptions(const AppOptions& options) {
  if (!options.dataDir.empty()) Paths::SetDataDirOverride(options.dataDir);
  // Tests whether a seed was given, not its value, so seed 0 is applied too.
  if (options.seed) Random::InitState(*options.seed);
  if (!options.logFile.empty() && !Log::OpenFileSink(options.logFile)) {
    std::fprintf(stderr, "throwmerge: cannot write the log file %s\n", options.logFile.c_str());
    return false;
  }
  return true;
}

int RunHeadless(const AppOptions& options, const char* startScene) {
  constexpr float FrameDelta = 1.0f / 60.0f;
  Engine engine;
  // Scripted input: read before the first frame, each frame's events queued at its start.
  std::optional<InputScript> script;
  if (!options.inputScript.empty()) {
    try {
      script = InputScript::Load(options.inputScript);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "throwmerge: %s\n", e.what());
      return 2;
    }
  }
  int scriptFrame = 0;
  // The counter is passed before it is raised, so the script's first frame is 0.
  if (script) engine.Loop().Add(LoopPhase::Events, -1, [&] { script->Apply(scriptFrame++); });
  engine.Loop().Add(LoopPhase::Events, 0, [] {
    if (QuitSignalReceived()) Application::Quit(0);
  });
  try {
    SceneManager::LoadScene(options.scene.empty() ? startScene : options.scene, LoadSceneMode::Single);
  } catch (const std::exception& e) {
    Log::Exception(e);
    std::fprintf(stderr, "throwmerge: cannot load the start scene: %s\n", e.what());
    return 1;
  }
  // The quit check follows the frame, so the frame in which a quit is requested still finishes. A
  // budget of 600 frames simulates 10 seconds of game time.
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    engine.RunFrame(FrameDelta);
    if (Application::IsQuitRequested()) return Application::ExitCode();
  }
  return 0;
}

}  // namespace engine
