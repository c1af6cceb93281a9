#pragma once
// Window: the game's SDL2 window with an OpenGL 3.3 core context, and the Screen driver over it.
// Window events reach the engine through PumpEvents: every event goes to the SDL input backend,
// closing asks the application to quit (the game's own quit path), focus changes send
// OnApplicationFocus, minimising and restoring send OnApplicationPause. The cursor is the input
// module's (engine/input/Cursor.h).

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Screen.h"

struct SDL_Window;

namespace engine {

class Engine;

struct WindowSettings {
  std::string title = "throwmerge";
  int width = 1280;
  int height = 720;
  FullScreenMode mode = FullScreenMode::Windowed;
  bool vsync = false;  // pacing is the frame loop's job
};

class Window final : public ScreenDriver {
 public:
  // Opens the window and makes its GL context current; null with a one-line reason in error when
  // there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending window event (engine may be null: nothing is sent then).
  void PumpEvents(Engine* engine);
  // Shows the frame drawn since the last call.
  void Present();
  // Minimised (the frame loop sleeps instead of rendering).
  bool Minimized() const noexcept { return m_minimized; }
  // Waits up to ms milliseconds for a window event, leaving it queued.
  void WaitForEvent(int ms);

  // ScreenDriver: the drawable size in pixels and the window's mode, both read from the real window
  // at every call, so a change the window system made (a full-screen toggle, a resize) counts at once.
  int Width() const override;
  int Height() const override;
  FullScreenMode Mode() const override;
  bool SetResolution(int width, int height, FullScreenMode mode) override;
  std::vector<Resolution> Resolutions() const override;
  Resolution CurrentResolution() const override;

 private:
  Window() = default;
  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;
  FullScreenMode m_mode = FullScreenMode::Windowed;  // the last mode set (tells maximised from windowed)
  bool m_minimized = false;
};

}  // namespace engine
