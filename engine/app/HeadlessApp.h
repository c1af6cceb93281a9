#pragma once
// The headless backend: runs the engine with the null backends and a fixed 1/60 s frame delta,
// as fast as it can, until the frame budget is spent or the game quits. SIGINT and SIGTERM ask the
// application to quit through the same path as the game's own quit.

#include "engine/app/AppOptions.h"
#include "engine/input/InputScript.h"

namespace engine {

// Starts the engine, loads the start scene, runs frames; returns the process exit code.
int RunHeadless(const AppOptions& options, const char* startScene);

// Applies the options every backend shares (data directory, seed, log file). Returns false and
// prints the reason when one cannot be applied.
bool ApplyCommonOptions(const AppOptions& options);

// Loads options.inputScript (when set) and starts playing it with the current engine. False after
// printing "FILE:LINE: problem" when the script cannot be read or has a bad line.
bool StartInputScript(const AppOptions& options, InputScriptPlayer& player);

// Installs SIGINT/SIGTERM handlers that request Application::Quit at the next frame.
void InstallQuitSignalHandlers();
// True once a quit signal arrived (polled by the backends every frame).
bool QuitSignalReceived();

}  // namespace engine
