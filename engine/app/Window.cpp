/*
 * Wraps one SDL window and its OpenGL context, and translates between SDL and the engine. Open
 * builds the pieces in order, the video subsystem, then the window, then the context, and the
 * destructor takes them down in reverse. PumpEvents hands events to the input backend and turns
 * window changes into quit, focus and pause calls. The size and mode queries ask SDL each time;
 * the only state kept beside the two handles is the last mode set and whether the window is
 * minimised.
 */
#include "engine/app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInputBackend.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  // Without a display server SDL would fall back to an invisible offscreen surface; that is no
  // window. An explicit SDL_VIDEODRIVER (a console driver, say) is the user's choice and is kept.
  const bool explicitDriver = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!explicitDriver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return nullptr;
  }
  // Our own SIGINT/SIGTERM handlers stay in charge of quitting.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A display server may drop a connection made right after another closes (Xvfb does, now and
  // then), and SDL then falls back to its offscreen driver: try again a few times before giving up.
  constexpr int Attempts = 5;
  // Leaves only by break or return. A failed init uses up an attempt and has nothing to undo,
  // while an init that landed on an offscreen driver is undone first, so the next attempt chooses
  // a driver afresh. The fifth failure reports the reason.
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (attempt < Attempts) continue;
      error = fmt::format("no display ({})", SDL_GetError());
      return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (explicitDriver || (driver != "offscreen" && driver != "dummy")) break;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (attempt == Attempts) {
      error = "no display (the display server refused the connection; only an offscreen video driver is available)";
      return nullptr;
    }
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<Window> w(new Window());
  w->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 settings.width, settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->m_window) {
    error = fmt::format("cannot create the window ({})", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->m_context = SDL_GL_CreateContext(w->m_window);
  if (!w->m_context) {
    error = fmt::format("no OpenGL 3.3 core context ({})", SDL_GetError());
    SDL_DestroyWindow(w->m_window);
    w->m_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->m_window, w->m_context);
  // With 1 a buffer swap waits for the display's refresh; with 0 it does not, and the frame loop
  // sets the pace.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  // The window starts out windowed and is switched afterwards. The result is ignored: a refused
  // mode is logged and the window opens all the same.
  if (settings.mode != FullScreenMode::Windowed) w->SetResolution(settings.width, settings.height, settings.mode);
  return w;
}

Window::~Window() {
  // The context goes before the window it was made for, and the video subsystem goes last.
  if (m_context) SDL_GL_DeleteContext(m_context);
  if (m_window) SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // audio and input keep their own subsystems
}

void Window::PumpEvents(Engine* engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Comes before the filters below, so input also sees events that are not about this window.
    SdlInputBackend::HandleEvent(e);
    if (e.type == SDL_QUIT) {
      Application::Quit(0);
      continue;
    }
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(m_window)) continue;
    switch (e.window.event) {
      case SDL_WINDOWEVENT_CLOSE: Application::Quit(0); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (engine) engine->SendApplicationFocus(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (engine) engine->SendApplicationFocus(false);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        // The flag makes pause and resume come in pairs: a repeated minimise sends nothing more.
        // It is updated without an engine too, since the frame loop reads it through Minimized.
        if (!m_minimized && engine) engine->SendApplicationPause(true);
        m_minimized = true;
        break;
      // Several of these may follow one another when the window comes back. The first clears the
      // flag, so resume is sent once, and a window shown for the first time sends none.
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        if (m_minimized && engine) engine->SendApplicationPause(false);
        m_minimized = false;
        break;
      default: break;
    }
  }
}

void Window::Present() { SDL_GL_SwapWindow(m_window); }

void Window::WaitForEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

int Window::Width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_window, &w, &h);
  // Counted in pixels, which on a high-DPI display can exceed the window's size: 1280 units at
  // scale 2 give 2560. The floor of 1 keeps a failed query or an empty window from yielding a zero
  // size.
  return std::max(w, 1);
}

int Window::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_window, &w, &h);
  return std::max(h, 1);
}

FullScreenMode Window::Mode() const {
  const Uint32 flags = SDL_GetWindowFlags(m_window);
  // The desktop flag contains the plain full-screen bit, so it is compared whole and tested first;
  // otherwise a borderless window would be reported as exclusive.
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return FullScreenMode::FullScreenWindow;
  if (flags & SDL_WINDOW_FULLSCREEN) return FullScreenMode::ExclusiveFullScreen;
  // A window the user maximised while the last mode set was Windowed still counts as Windowed.
  if (m_mode == FullScreenMode::MaximizedWindow && (flags & SDL_WINDOW_MAXIMIZED)) return FullScreenMode::MaximizedWindow;
  return FullScreenMode::Windowed;
}

bool Window::SetResolution(int width, int height, FullScreenMode mode) {
  int rc = 0;
  switch (mode) {
    case FullScreenMode::ExclusiveFullScreen: {
      // The zero refresh rate and unknown format leave both open to SDL. The mode is set before
      // entering full screen so that the switch uses it; if no match is found, the window's
      // earlier display mode stays.
      SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width, height, 0, nullptr}, got{};
      if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(m_window), &want, &got)) SDL_SetWindowDisplayMode(m_window, &got);
      rc = SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN);
      break;
    }
    case FullScreenMode::FullScreenWindow:
      // Borderless on the desktop: the window takes the desktop's size.
      rc = SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      break;
    case FullScreenMode::MaximizedWindow:
      // Full screen is left first, then the window is maximised; width and height play no part in
      // this mode.
      rc = SDL_SetWindowFullscreen(m_window, 0);
      SDL_MaximizeWindow(m_window);
      break;
    case FullScreenMode::Windowed:
      rc = SDL_SetWindowFullscreen(m_window, 0);
      // Undoes a maximised state first, so that the size set next applies to a normal window.
      SDL_RestoreWindow(m_window);
      SDL_SetWindowSize(m_window, width, height);
      break;
  }
  // rc covers only the full-screen switch, since the maximise, restore and size calls return
  // nothing. On failure m_mode keeps its old value.
  if (rc != 0) {
    Log::Error(fmt::format("cannot set the screen to {}x{}: {}", width, height, SDL_GetError()));
    return false;
  }
  m_mode = mode;
  return true;
}

std::vector<Resolution> Window::Resolutions() const {
  std::vector<Resolution> out;
  // SDL returns a negative index on failure; the first display is used then.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
    const Resolution r{m.w, m.h, m.refresh_rate};
    // SDL lists modes that differ only in pixel format separately. Resolution holds no format, so
    // 1920x1080 at 60 Hz in two formats is added once.
    if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  }
  // Smallest first, with the refresh rate deciding last: 1280x720 at 60, 1920x1080 at 60,
  // 1920x1080 at 144.
  std::sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    return a.refreshRate < b.refreshRate;
  });
  // Also covers a failed mode count, which is negative and skips the loop, so the list has at
  // least one entry.
  if (out.empty()) out.push_back(CurrentResolution());
  return out;
}

Resolution Window::CurrentResolution() const {
  SDL_DisplayMode m{};
  // If the desktop mode cannot be read, the window's own drawable size stands in, with an assumed
  // 60 Hz.
  if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &m) != 0) return {Width(), Height(), 60};
  return {m.w, m.h, m.refresh_rate};
}

}  // namespace engine
