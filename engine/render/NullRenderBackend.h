#pragma once
// NullRenderBackend: the headless backend. It reads every frame as the OpenGL backend does and keeps
// counts, but draws nothing and keeps no pixels.

#include "engine/render/RenderFrame.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
 public:
  void Render(const RenderFrame& frame) override;
  bool ReadPixels(Texture2D& target) override;

  // Frames rendered, and draws (opaque and transparent items over every pass) of the last one.
  int FrameCount() const noexcept { return m_frames; }
  int LastDrawCount() const noexcept { return m_lastDraws; }
  int LastTriangleCount() const noexcept { return m_lastTriangles; }
  // Draws of the last frame's user interface (included in LastDrawCount).
  int LastUiDrawCount() const noexcept { return m_lastUiDraws; }

 private:
  int m_frames = 0;
  int m_lastDraws = 0;
  int m_lastTriangles = 0;
  int m_lastUiDraws = 0;
};

}  // namespace engine
