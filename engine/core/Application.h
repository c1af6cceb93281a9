#pragma once
// Application state: playing, quit, frame-rate target, focus and pause.

#include <string>

#include "engine/core/CancellationToken.h"

namespace engine {

class Application {
 public:
  // True while an engine runs (play mode).
  static bool IsPlaying();
  // The frame rate the windowed backend paces to; -1 means as fast as possible. 60 by default.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  // Asks the application to quit with an exit code. At the end of the frame OnApplicationQuit
  // is sent, the exit token is cancelled and the backend stops.
  static void Quit(int exitCode = 0);
  static bool IsQuitRequested();
  static int ExitCode();
  // Cancelled when the application quits.
  static CancellationToken ExitCancellationToken();
  static bool IsFocused();
  static bool IsPaused();
  // The application's version (the build's project version, "major.minor.patch").
  static std::string Version();
};

}  // namespace engine
