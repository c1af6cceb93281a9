/*
 * Runs the game in a window, from opening it to the process exit code. The window comes first
 * because the renderer needs its GL context; both are then registered with the engine's global
 * systems before the engine starts. Each pass of the loop runs a frame, presents it and sleeps
 * until the pacer's next start time. Shutdown goes the other way: engine, input, global
 * registrations, renderer, and last the window.
 */
#include "engine/app/WindowedApp.h"

#include <cstdio>
#include <fmt/format.h>
#include <thread>

#include "engine/app/FramePacer.h"
#include "engine/app/HeadlessApp.h"
#include "engine/app/Window.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

int RunWindowed(const AppOptions& options, const char* startScene) {
  std::string error;
  std::unique_ptr<Window> window = Window::Open(WindowSettings{}, error);
  if (!window) {
    std::fprintf(stderr,
                 "throwmerge: cannot open a window: %s; run with --headless, or under a virtual display "
                 "(xvfb-run -a throwmerge)\n",
                 error.c_str());
    return 1;
  }
  std::shared_ptr<GlRenderBackend> renderer;
  try {
    renderer = std::make_shared<GlRenderBackend>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "throwmerge: cannot start the renderer: %s\n", e.what());
    return 1;
  }
  Log::Info(fmt::format("renderer: {}", renderer->RendererName()));
  Screen::SetDriver(window.get());
  RenderSystem::SetBackend(renderer);
  SdlInputBackend::Start();  // keyboard, mouse and controllers; failures are logged, the game runs on

  int exitCode = 0;
  {
    Engine engine;
    RenderSystem::EnsureRegistered();
    engine.Loop().Add(LoopPhase::Events, 0, [&] {
      window->PumpEvents(&engine);
      if (QuitSignalReceived()) Application::Quit(0);
    });
    InputScriptPlayer script;
    bool loaded = StartInputScript(options, script);
    // A bad script or start scene skips the loop instead of returning, so the shutdown steps at
    // the end still run.
    if (!loaded) exitCode = 2;
    if (loaded) {
      try {
        SceneManager::LoadScene(options.scene.empty() ? startScene : options.scene, LoadSceneMode::Single);
      } catch (const std::exception& e) {
        Log::Exception(e);
        std::fprintf(stderr, "throwmerge: cannot load the start scene: %s\n", e.what());
        loaded = false;
        exitCode = 1;
      }
    }
    bool screenshotFailed = false;
    FramePacer pacer;
    auto last = FramePacer::Clock::now();
    for (int frame = 0; loaded && (options.frames < 0 || frame < options.frames);) {
      // No frame runs or counts while minimised. The 100 ms limit keeps quit signals noticed when
      // no event arrives, and resetting the pacer and last keeps a long pause out of the next
      // frame's delta. Once a quit is requested this branch is passed over, so one more frame runs
      // and the check after it ends the loop.
      if (window->Minimized() && !Application::IsQuitRequested()) {
        window->WaitForEvent(100);
        window->PumpEvents(&engine);
        if (QuitSignalReceived()) Application::Quit(0);
        pacer.Reset();
        last = FramePacer::Clock::now();
        continue;
      }
      // Frames count from 0, so with --frames 60 the picture is requested just before frame 59
      // runs.
      const bool lastFrame = options.frames > 0 && frame == options.frames - 1;
      if (lastFrame && !options.screenshot.empty()) {
        ScreenCapture::CaptureScreenshot(options.screenshot, [&](bool ok) { screenshotFailed = !ok; });
      }
      const auto now = FramePacer::Clock::now();
      // A recorded script replays on game time: every frame is 1/60 s long however long drawing it
      // took, so the script meets the same frames as in a headless replay.
      const float delta = options.inputScript.empty() ? std::chrono::duration<float>(now - last).count() : 1.0f / 60.0f;
      // The measured delta spans from one frame's start to the next, so it includes drawing and
      // the pacer's sleep.
      engine.RunFrame(delta);
      last = now;
      window->Present();
      ++frame;
      if (Application::IsQuitRequested()) {
        exitCode = Application::ExitCode();
        break;
      }
      // The target rate is read again after each frame, so a change made by the game affects the
      // next wait.
      std::this_thread::sleep_until(pacer.NextFrameStart(FramePacer::Clock::now(), Application::TargetFrameRate()));
    }
    // A failed picture changes only a successful result; a nonzero quit code is kept.
    if (screenshotFailed && exitCode == 0) exitCode = 1;
  }
  SdlInputBackend::Stop();
  RenderSystem::SetBackend(nullptr);
  // Screen was given a plain pointer, so it is cleared before the window is destroyed on return.
  Screen::SetDriver(nullptr);
  renderer.reset();  // GL objects go while the context is current
  return exitCode;
}

}  // namespace engine
