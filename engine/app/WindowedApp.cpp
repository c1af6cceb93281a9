#include <optional>

#include "engine/input/InputScript.h"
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
  // Scripted input: read before anything opens, each frame's events queued at its start.
  std::optional<InputScript> script;
  if (!options.inputScript.empty()) {
    try {
      script = InputScript::Load(options.inputScript);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "throwmerge: %s\n", e.what());
      return 2;
    }
  }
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
    int scriptFrame = 0;
    if (script) engine.Loop().Add(LoopPhase::Events, -1, [&] { script->Apply(scriptFrame++); });
    RenderSystem::EnsureRegistered();
    engine.Loop().Add(LoopPhase::Events, 0, [&] {
      window->PumpEvents(&engine);
      if (QuitSignalReceived()) Application::Quit(0);
    });
    bool loaded = true;
    try {
      SceneManager::LoadScene(options.scene.empty() ? startScene : options.scene, LoadSceneMode::Single);
    } catch (const std::exception& e) {
      Log::Exception(e);
      std::fprintf(stderr, "throwmerge: cannot load the start scene: %s\n", e.what());
      loaded = false;
      exitCode = 1;
    }
    bool screenshotFailed = false;
    FramePacer pacer;
    auto last = FramePacer::Clock::now();
    for (int frame = 0; loaded && (options.frames < 0 || frame < options.frames);) {
      if (window->Minimized() && !Application::IsQuitRequested()) {
        window->WaitForEvent(100);
        window->PumpEvents(&engine);
        if (QuitSignalReceived()) Application::Quit(0);
        pacer.Reset();
        last = FramePacer::Clock::now();
        continue;
      }
      const bool lastFrame = options.frames > 0 && frame == options.frames - 1;
      if (lastFrame && !options.screenshot.empty()) {
        ScreenCapture::CaptureScreenshot(options.screenshot, [&](bool ok) { screenshotFailed = !ok; });
      }
      const auto now = FramePacer::Clock::now();
      engine.RunFrame(std::chrono::duration<float>(now - last).count());
      last = now;
      window->Present();
      ++frame;
      if (Application::IsQuitRequested()) {
        exitCode = Application::ExitCode();
        break;
      }
      std::this_thread::sleep_until(pacer.NextFrameStart(FramePacer::Clock::now(), Application::TargetFrameRate()));
    }
    if (screenshotFailed && exitCode == 0) exitCode = 1;
  }
  SdlInputBackend::Stop();
  RenderSystem::SetBackend(nullptr);
  Screen::SetDriver(nullptr);
  renderer.reset();  // GL objects go while the context is current
  return exitCode;
}

}  // namespace engine
