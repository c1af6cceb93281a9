#pragma once
// GlTestWindow: a real window with the OpenGL renderer, made the screen and the render backend for
// as long as it lives and taken down in reverse order. Window tests open one before their world.

#include <memory>
#include <string>

#include "engine/app/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/GlTestSupport.h"

namespace engine {

class GlTestWindow {
 public:
  explicit GlTestWindow(int width = 1280, int height = 720) {
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    m_window = Window::Open(settings, m_error);
    if (!m_window) return;
    KeepGlDriversLoaded();
    m_renderer = std::make_shared<GlRenderBackend>();
    Screen::SetDriver(m_window.get());
    RenderSystem::SetBackend(m_renderer);
  }
  ~GlTestWindow() {
    if (!m_window) return;
    RenderSystem::SetBackend(nullptr);
    Screen::SetDriver(nullptr);
    m_renderer.reset();
    m_window.reset();
  }
  GlTestWindow(const GlTestWindow&) = delete;
  GlTestWindow& operator=(const GlTestWindow&) = delete;

  bool IsOpen() const noexcept { return m_window != nullptr; }
  // Why the window did not open.
  const std::string& Error() const noexcept { return m_error; }
  GlRenderBackend* Renderer() const noexcept { return m_renderer.get(); }

 private:
  std::string m_error;
  std::unique_ptr<Window> m_window;
  std::shared_ptr<GlRenderBackend> m_renderer;
};

}  // namespace engine
