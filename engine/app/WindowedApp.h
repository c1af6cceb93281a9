#pragma once
// The windowed backend: an SDL2 window with the OpenGL renderer, paced to
// Application::TargetFrameRate with the measured frame delta. A minimised window sleeps instead of
// rendering. Closing the window, SIGINT and SIGTERM ask the application to quit through the same path
// as the game's own quit, so the game's quit handling runs before the loop stops.

#include "engine/app/AppOptions.h"

namespace engine {

// Opens the window, loads the start scene, runs frames; returns the process exit code. Without a
// display it prints one line saying how to run headless or under a virtual display and returns 1.
int RunWindowed(const AppOptions& options, const char* startScene);

}  // namespace engine
